#pragma once
// Drag to turn: when the primary pointer goes down the pointer's place and its object's
// rotation are remembered; while it stays down the object turns about its own z axis by
// the pointer's sideways travel ÷ the screen width × 360 degrees (a drag across the whole
// screen is one full turn).

#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/Math.h"

class rotate final : public engine::Behaviour {
  ENGINE_COMPONENT(rotate)
 public:
  engine::Fresh<float> SceneWidth;            // screen width in pixels, taken before the first frame
  engine::Fresh<engine::Vector3> PressPoint;  // where the pointer went down
  engine::Fresh<engine::Quaternion> StartRotation;

  void Start() override;
  void Update() override;

 private:
  engine::Fresh<bool> m_Pressed;  // the press began while this was running
};
