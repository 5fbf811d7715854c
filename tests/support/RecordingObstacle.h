#pragma once
// An obstacle that only counts its hits: a test places it on the road (RunnerFixture's
// PlaceObstacle) and reads `impacts`.

#include <string_view>

#include "track/Obstacle.h"
#include "track/TrackSegment.h"

namespace testing_support {

class RecordingObstacle final : public Obstacle {
  ENGINE_COMPONENT(RecordingObstacle)
 public:
  int impacts = 0;
  engine::Task Spawn(engine::Handle<TrackSegment>, float) override { co_return; }
  void Impacted() override { ++impacts; }
  std::string_view className() const override { return "RecordingObstacle"; }
};

}  // namespace testing_support
