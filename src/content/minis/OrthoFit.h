#pragma once
// Keeps a box of the 2D world in view on any screen shape: every frame the orthographic
// camera on this object is sized and placed so that the box `halfWidth` x `halfHeight`
// around `focus` (x, y) fits between the screen's top and bottom bars (the share of the
// screen's height given by `topMargin` and `bottomMargin`), centred across.

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

class OrthoFit final : public engine::Behaviour {
  ENGINE_COMPONENT(OrthoFit)
 public:
  engine::Vector2 focus{0, 0};
  float halfWidth = 8;
  float halfHeight = 4.5f;
  float topMargin = 0.12f;     // of the screen's height
  float bottomMargin = 0.22f;

  void Start() override { LateUpdate(); }
  void LateUpdate() override;
};
