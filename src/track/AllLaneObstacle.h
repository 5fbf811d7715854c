#pragma once
// One object across the whole width of the track (jumped or slid under).

#include "track/Obstacle.h"

class AllLaneObstacle final : public Obstacle {
  ENGINE_COMPONENT(AllLaneObstacle)
 public:
  engine::Task Spawn(engine::Handle<TrackSegment> segment, float t) override;
  std::string_view className() const override { return "AllLaneObstacle"; }
};
