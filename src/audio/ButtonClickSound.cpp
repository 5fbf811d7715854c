/*
 * Subscribes to the UI-wide press event while enabled and plays the clip on each press. The stored
 * listener id is zero when unsubscribed, which stops a second subscription and tells OnDisable
 * what to remove.
 */
#include "audio/ButtonClickSound.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

using namespace engine;

void ButtonClickSound::OnEnable() {
  // A copy that is being thrown away (a second music player) stays quiet.
  if (gameObject()->isMarkedForDestroy() || *m_Listener != 0) return;
  // The listener captures a handle instead of this, so a press after the component is gone does
  // nothing.
  Handle<ButtonClickSound> self(this);
  *m_Listener = Engine::current().System<UiSystem>().onButtonPressed.AddListener([self](Button& b) {
    if (ButtonClickSound* s = self.get()) s->Clicked(b);
  });
}

void ButtonClickSound::OnDisable() {
  if (*m_Listener == 0) return;
  // The engine or its UI may already be gone during shutdown.
  if (Engine* e = Engine::currentOrNull())
    if (UiSystem* ui = e->FindSystem<UiSystem>()) ui->onButtonPressed.RemoveListener(*m_Listener);
  *m_Listener = 0;
}

void ButtonClickSound::Clicked(Button&) {
  if (!clip) return;
  if (AudioSource* source = GetComponent<AudioSource>(); source && source->isActiveAndEnabled())
    source->PlayOneShot(clip, volume);
}
