#pragma once
// One or two barriers side by side in neighbouring lanes; one lane always stays free. The
// first barricade of a tutorial run on the character's current segment is a single barrier
// in the centre lane.

#include <cstdint>

#include "track/Obstacle.h"

class SimpleBarricade final : public Obstacle {
  ENGINE_COMPONENT(SimpleBarricade)
 public:
  static constexpr int32_t k_MinObstacleCount = 1;
  static constexpr int32_t k_MaxObstacleCount = 2;
  static constexpr int32_t k_LeftMostLaneIndex = -1;
  static constexpr int32_t k_RightMostLaneIndex = 1;

  engine::Task Spawn(engine::Handle<TrackSegment> segment, float t) override;
  std::string_view className() const override { return "SimpleBarricade"; }
};
