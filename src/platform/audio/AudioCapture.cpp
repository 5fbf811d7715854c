#include "platform/audio/AudioCapture.h"

#include "platform/audio/detail/AudioSystem.h"

namespace engine {

void AudioCapture::Start(float expectedSeconds) { AudioSystem::Get().StartCapture(expectedSeconds); }

void AudioCapture::Stop() {
  if (AudioSystem* sys = AudioSystem::Find()) sys->StopCapture();
}

// Without an audio system the span is empty, while sampleRate still answers 48000.
std::span<const float> AudioCapture::samples() {
  const AudioSystem* sys = AudioSystem::Find();
  if (!sys) return {};
  return sys->captured();
}

int AudioCapture::sampleRate() {
  const AudioSystem* sys = AudioSystem::Find();
  return sys ? sys->sampleRate() : 48000;
}

}  // namespace engine
