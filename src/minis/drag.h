#pragma once
// A pen that follows the pointer: every frame its own object moves to the world point
// under the pointer (z = 0); while `mouseleft` is held it stamps a copy of `baseDot` where
// `obj` (the pen's tip) is, with baseDot's rotation. Nothing is stamped with the "eraser"
// tool: `toolType` is one value for every drag (its own, not paintGA's).

#include <string>

#include "minis/HeldButton.h"
#include "minis/PointerTrack.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

class drag final : public engine::Behaviour {
  ENGINE_COMPONENT(drag)
 public:
  // One value for every drag of the current engine (a new engine starts with it empty).
  static const std::string& toolType();
  static void SetToolType(std::string type);

  engine::Handle<engine::GameObject> baseDot;  // the dot to copy; nothing is stamped without one
  HeldButton mouseleft;                        // the key or button that stamps
  engine::Handle<engine::GameObject> obj;      // the pen's tip; nothing is stamped without one

  void Update() override;

 private:
  engine::Fresh<PointerTrack> m_Pointer;  // a lifted finger leaves the pen where it was
};
