#pragma once
// The frame-rate setting of a scene: before its first frame, vertical sync off and a target
// of 60 frames per second, so that a scene whose motion is counted in frames plays at the
// same speed on every monitor.

#include "platform/core/Behaviour.h"

class vsync final : public engine::Behaviour {
  ENGINE_COMPONENT(vsync)
 public:
  static constexpr int kTargetFrameRate = 60;
  void Start() override;
};
