#pragma once
// Lays two panels of the 2D world out for the screen's shape: side by side on a landscape
// screen, one above the other on a portrait one, `gap` apart, and keeps both in view
// through the camera's OrthoFit. Panel sizes are world units.

#include "content/minis/OrthoFit.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

class TwoPanels final : public engine::Behaviour {
  ENGINE_COMPONENT(TwoPanels)
 public:
  engine::Handle<engine::Transform> first;   // left, or top
  engine::Handle<engine::Transform> second;  // right, or bottom
  engine::Vector2 panelSize{6.4f, 4.0f};
  float gap = 0.8f;
  engine::Handle<OrthoFit> view;

  void Start() override { Update(); }
  void Update() override;
};
