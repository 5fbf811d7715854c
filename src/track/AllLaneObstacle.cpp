#include "track/AllLaneObstacle.h"

engine::Task AllLaneObstacle::Spawn(engine::Handle<TrackSegment> segment, float t) {
  Placed placed;
  co_await PlaceInstance(segment, t, &placed);
}
