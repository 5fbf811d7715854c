#pragma once
// Keeps a box of the scene in view on any screen shape: the camera keeps its direction and
// field of view and stands back from `focus` far enough that `halfWidth` (across the view)
// and `halfHeight` (up the view) fit, so a wide table fills a landscape window and still
// fits a portrait phone.

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

class CameraFit final : public engine::Behaviour {
  ENGINE_COMPONENT(CameraFit)
 public:
  engine::Vector3 focus{0, 0, 0};
  float halfWidth = 3;
  float halfHeight = 1.5f;

  void Start() override { LateUpdate(); }
  void LateUpdate() override;
};
