#pragma once
// A camera that trails its target at a fixed offset in the world, easing after it, and
// looks at a point a little ahead of it.

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace engine {
class Transform;
}

class FollowCamera final : public engine::Behaviour {
  ENGINE_COMPONENT(FollowCamera)
 public:
  engine::Handle<engine::Transform> target;
  engine::Vector3 offset{5, 6, -5};   // from the target, world units
  engine::Vector3 lookAhead{-1, 0.5f, 1};  // the point looked at, from the target
  float ease = 4.0f;  // per second: how fast the camera closes the gap

  void Start() override;
  void LateUpdate() override;
};
