#include "platform/audio/AudioListener.h"

#include "platform/app/Debug.h"
#include "platform/audio/detail/AudioSystem.h"
#include "platform/core/Engine.h"

namespace engine {

namespace {
// The engine check comes first, so Get is not reached without a current engine; callers must
// handle the null.
AudioSystem* System() {
  return Engine::currentOrNull() ? &AudioSystem::Get() : nullptr;
}
}  // namespace

bool AudioListener::pause() {
  const AudioSystem* s = System();
  return s && s->pause();
}

void AudioListener::setPause(bool paused) {
  if (AudioSystem* s = System()) s->setPause(paused);
  else Debug::LogError("AudioListener.pause needs a running engine.");
}

void AudioListener::setVolume(float v) {
  if (AudioSystem* s = System()) s->setVolume(v);
  else Debug::LogError("AudioListener.volume needs a running engine.");
}

}  // namespace engine
