#pragma once
// The title's demo run: a run the autopilot plays on a stand-in record behind the title's
// name. The player's own input goes here instead of the game (the autopilot's fingers are
// applied past it), and any of it ends the demo: a key or button, a finger, the wheel, typed
// text, a stick pushed, the mouse moved more than `mouseSlack` pixels, or the game sent to
// the background. So do the end of the run (`afterRunEnd` seconds after the last life went)
// and `maxSeconds` of it. Ending loads `returnTo` at the next frame; leaving the scene puts
// the player's own record back.

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/Handle.h"
#include "platform/input/Input.h"

class GameState;

class AttractMode final : public engine::Behaviour, public engine::Input::Listener {
  ENGINE_COMPONENT(AttractMode)
 public:
  engine::Handle<GameState> gameState;
  std::string returnTo;  // empty: the demo ends, nothing is loaded
  float maxSeconds = 120.0f;
  float afterRunEnd = 2.5f;
  float mouseSlack = 12.0f;  // pixels

  void Stop();
  bool stopped() const { return m_State->stop; }
  float seconds() const { return m_State->seconds; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void OnInputEvent(const engine::InputEvent& e) override;

 private:
  struct State {
    bool stop = false;
    bool loaded = false;
    bool installed = false;
    float seconds = 0;
    float sinceRunEnd = 0;
    bool mouseSeen = false;
    engine::Vector2 mouseAt{0, 0};
  };
  engine::Fresh<State> m_State;
};
