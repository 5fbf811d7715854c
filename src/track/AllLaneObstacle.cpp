/*
 * Samples the segment's path at t and places one instance there unshifted, giving up when the
 * segment is gone or the sample fails.
 */
#include "track/AllLaneObstacle.h"

engine::Task AllLaneObstacle::Spawn(engine::Handle<TrackSegment> segment, float t) {
  TrackSegment* seg = segment.get();
  if (!seg) co_return;
  engine::Vector3 position(0.0f);
  engine::Quaternion rotation = engine::math::Identity();
  if (!seg->GetPointAt(t, position, rotation)) co_return;
  Placed placed;
  co_await PlaceInstance(segment, position, rotation, &placed);
}
