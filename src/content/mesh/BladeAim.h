#pragma once
// Puts the sword where the player aims: its object goes to the point of the table top under
// the pointer (mouse, or the first finger; under the middle of a fruit or piece the pointer
// is on), or is steered with the arrow keys, WASD or a stick, and stays inside the table's
// area. The sword's swings (MoveSword) play around it.

#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/Math.h"

class BladeAim final : public engine::Behaviour {
  ENGINE_COMPONENT(BladeAim)
 public:
  float tableTop = 0.9f;              // height of the aiming plane
  engine::Vector2 centre{0, 0};       // x, z of the middle of the area
  engine::Vector2 halfSize{2.4f, 1.1f};
  float keySpeed = 3.0f;              // world units per second with keys or a stick
  const char* slicableTag = "Slicable";

  void Start() override;
  void Update() override;

 private:
  struct State {
    engine::Vector2 lastPointer{-1, -1};
    engine::Vector3 aim{0};
  };
  engine::Fresh<State> m_State;
};
