#pragma once
// Keeps a square of the ground in view whatever the window's shape: the camera looks down
// at `pitch` degrees on `centre` (or, with `target` set, on a point that follows the
// target) from as far as it takes for a square of half-size `halfExtent` to fit both the
// width and the height of the view, with `heightExtra` more room across the height (for the
// bands of the screen above and below). With `floor` set, the floor object follows the view in
// steps of `floorTile`, so a tiled floor seems endless.

#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

class FramingCamera final : public engine::Behaviour {
  ENGINE_COMPONENT(FramingCamera)
 public:
  engine::Vector3 centre{0.0f};
  float halfExtent = 7.0f;   // world units
  float heightExtra = 0.0f;  // world units
  float pitch = 60.0f;       // degrees below the horizon
  engine::Handle<engine::Transform> target;  // may be null
  float followRate = 4.0f;   // share of the way to the target closed per second
  engine::Handle<engine::Transform> floor;   // may be null
  float floorTile = 2.0f;    // world units of one repeat of the floor's pattern

  // The distance from the looked-at point for a view of `verticalFov` degrees and width
  // over height `aspect` to show `halfWidth` either side and `halfHeight` above and below.
  static float DistanceFor(float halfWidth, float halfHeight, float verticalFov, float aspect);

  void Start() override;
  void LateUpdate() override;

 private:
  void Place(float dt);
  engine::Fresh<engine::Vector3> m_Focus;
};
