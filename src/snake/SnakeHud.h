#pragma once
// The snake game's screen, driven by the game's three events: the food count and a chirp
// when food is eaten, a red flash and a thump when a life is lost, and at the end the
// game-over panel with what was eaten and the seconds until the menu comes back.

#include <cstdint>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "snake/Player.h"

class SnakeHud final : public engine::Behaviour {
  ENGINE_COMPONENT(SnakeHud)
 public:
  static constexpr float kMenuDelay = 3.0f;     // seconds, as the game's own return
  static constexpr float kFlashFade = 1.6f;     // flash alpha lost per second

  engine::Handle<Player> player;
  engine::Handle<engine::Text> eatenText;       // may be null
  engine::Handle<engine::Image> flash;          // a full-screen tint; may be null
  engine::Handle<engine::GameObject> gameOverPanel;  // may be null
  engine::Handle<engine::Text> resultText;      // may be null
  engine::Handle<engine::Text> countdownText;   // may be null
  engine::Handle<engine::AudioSource> audio;    // may be null
  engine::AudioClipPtr eatSound, dieSound, gameOverSound;  // may be null

  int32_t eaten() const { return m_State->eaten; }

  void Start() override;
  void Update() override;

 private:
  void Eaten();
  void Died();
  void Ended();
  void Play(const engine::AudioClipPtr& clip);
  struct State {
    int32_t eaten = 0;
    float flash = 0;            // alpha of the flash
    float endTime = -1;         // game time of the game over; < 0 before it
    int shownSeconds = -1;      // the countdown's last shown number
  };
  engine::Fresh<State> m_State;
};
