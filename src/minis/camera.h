#pragma once
// A follower along z: before the first frame it takes the first object tagged `tag` as its
// target and keeps its z offset to it; after all per-frame updates it moves 60 % of the way
// toward (own x, own y, target z + offset z), so it trails the target smoothly and keeps its
// own height and side.

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

class camera final : public engine::Behaviour {
  ENGINE_COMPONENT(camera)
 public:
  static constexpr float kFollow = 0.6f;  // share of the way covered each frame

  std::string tag;
  engine::Handle<engine::Transform> target;
  engine::Vector3 offset{0, 0, 0};

  void Start() override;
  void LateUpdate() override;
  // Does nothing (a scene event may call it).
  void check() {}
};
