#pragma once
// The click every button makes: while live, plays `clip` through its object's audio source
// whenever any button of the UI is pressed (through the UI's press feedback, so buttons
// of every scene and popup click without wiring each one). Kept with the music player.

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/ui/Event.h"

namespace engine {
class Button;
}

class ButtonClickSound final : public engine::Behaviour {
  ENGINE_COMPONENT(ButtonClickSound)
 public:
  engine::AudioClipPtr clip;  // may be null: silent
  float volume = 1.0f;        // one-shot scale

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Clicked(engine::Button& button);
  engine::Fresh<engine::Event<engine::Button&>::ListenerId> m_Listener;
};
