#pragma once
// A pen that follows the pointer: every frame its own object moves to the world point
// under the pointer (z = 0); while `mouseleft` is held it stamps a copy of `baseDot` where
// `obj` (the pen's tip) is, with baseDot's rotation, and fills the way from the tip's last
// place in the stroke with more copies at most `spacing` apart, so a fast stroke is a line
// rather than a trail of dots (a pointer is sampled once a frame). A stroke begins when the
// button goes down and ends when it comes up. Nothing is stamped with the "eraser" tool:
// `toolType` is one value for every drag (its own, not paintGA's).

#include <string>

#include "minis/HeldButton.h"
#include "minis/PointerTrack.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

class drag final : public engine::Behaviour {
  ENGINE_COMPONENT(drag)
 public:
  // Copies stamped along one frame's way at most (a jump across the board draws a line, not
  // a flood of objects).
  static constexpr int k_MaxFillPerFrame = 256;

  // One value for every drag of the current engine (a new engine starts with it empty).
  static const std::string& toolType();
  static void SetToolType(std::string type);

  engine::Handle<engine::GameObject> baseDot;  // the dot to copy; nothing is stamped without one
  HeldButton mouseleft;                        // the key or button that stamps
  engine::Handle<engine::GameObject> obj;      // the pen's tip; nothing is stamped without one
  float spacing = 0.04f;  // world units at most between two copies of a stroke; 0: one a frame

  void Update() override;

 private:
  void Stamp(const engine::Vector3& at);
  engine::Fresh<PointerTrack> m_Pointer;  // a lifted finger leaves the pen where it was
  struct Stroke {
    bool on = false;         // the button has been held since the last copy
    engine::Vector3 last{0}; // where the stroke's last copy went
  };
  engine::Fresh<Stroke> m_Stroke;
};
