#pragma once
// Going back one level, as desktop and phone players expect: Escape (also a gamepad's B or
// Back button, and a phone's back key, which arrives as Escape) switches to `backScene`, or
// quits the game when `backScene` is empty. Scene -> menu -> title -> quit.
//
// While `blockWhileActive` is active (a loading screen, a popup that handles Escape itself)
// the keys do nothing here. A locked pointer (a mouse look) is let go first: that key goes
// back no further.

#include <cstdint>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

class BackOnEscape final : public engine::Behaviour {
  ENGINE_COMPONENT(BackOnEscape)
 public:
  std::string backScene;  // empty: quit
  engine::Handle<engine::GameObject> blockWhileActive;  // may be null

  // What the keys do (also for a "Back" button).
  void GoBack();
  // True in a frame in which a back key went down.
  static bool BackPressed();

  void Update() override;

 private:
  engine::Fresh<int32_t> m_SwitchFrame;  // as in LevelLoader
};
