#include "track/SimpleBarricade.h"

#include "platform/app/Debug.h"
#include "platform/app/Random.h"
#include "track/TrackManager.h"

engine::Task SimpleBarricade::Spawn(engine::Handle<TrackSegment> segment, float t) {
  TrackSegment* seg = segment.get();
  if (!seg) co_return;
  TrackManager* manager = seg->manager.get();

  int32_t count = 0;
  int32_t startLane = 0;
  if (manager && manager->isTutorial() && manager->firstObstacle() && manager->currentSegment() == seg) {
    // The tutorial's first obstacle: one barrier in the centre lane.
    manager->setFirstObstacle(false);
    count = 1;
    startLane = 0;
  } else {
    count = engine::Random::Range(k_MinObstacleCount, k_MaxObstacleCount + 1);
    startLane = engine::Random::Range(k_LeftMostLaneIndex, k_RightMostLaneIndex + 1);
  }

  for (int32_t i = 0; i < count; ++i) {
    int32_t lane = startLane + i;
    if (lane > k_RightMostLaneIndex) lane = k_LeftMostLaneIndex;

    Placed placed;
    co_await PlaceInstance(segment, t, &placed);
    if (placed.status == Placed::Status::Destroyed) {
      engine::Debug::Log(gameObject()->name());
      continue;
    }
    engine::GameObject* obj = placed.instance.get();
    if (placed.status != Placed::Status::Placed || !obj) co_return;
    engine::Transform* tr = obj->transform();
    tr->setPosition(tr->position() + tr->right() * (static_cast<float>(lane) * LaneOffsetOf(segment.get())));
  }
}
