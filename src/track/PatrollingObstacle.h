#pragma once
// One object sweeping sideways from the right lane to the left lane and back, at a speed
// drawn per instance so that one full sweep (4 lane offsets) takes between minTime and
// maxTime seconds. It keeps sweeping while the track is stopped and freezes when hit.

#include <cstdint>
#include <vector>

#include "platform/core/Fresh.h"
#include "track/Obstacle.h"

namespace engine {
class Animator;
class AudioSource;
}  // namespace engine

class PatrollingObstacle final : public Obstacle {
  ENGINE_COMPONENT(PatrollingObstacle)
 public:
  static const int32_t s_SpeedRatioHash;  // animator parameter "SpeedRatio"
  static const int32_t s_DeadHash;        // animator trigger "Dead"
  static constexpr float k_LaneOffsetToFullWidth = 2.0f;  // sweep width in lane offsets

  float minTime = 2.0f;  // shortest full sweep (there and back), seconds
  float maxTime = 5.0f;  // longest full sweep, seconds
  engine::Handle<engine::Animator> animator;  // may be null
  std::vector<engine::AudioClipPtr> patrollingSound;  // looping; one is picked

  engine::Task Spawn(engine::Handle<TrackSegment> segment, float t) override;
  void Setup() override;
  void Impacted() override;
  std::string_view className() const override { return "PatrollingObstacle"; }

  void Update() override;

  // Read by tests and the simulator.
  bool isMoving() const { return m_Sweep->isMoving; }
  float maxSpeed() const { return m_Sweep->maxSpeed; }  // local units per second

 private:
  // What one obstacle builds up; a copy starts idle.
  struct Sweep {
    engine::Handle<TrackSegment> segement;       // the segment it was placed on
    engine::Vector3 originalPosition{0, 0, 0};  // local position of the sweep's right end
    float maxSpeed = 0.0f;                      // local units per second
    float currentPos = 0.0f;                    // distance swept so far
    engine::Handle<engine::AudioSource> audio;
    bool isMoving = false;
  };
  engine::Fresh<Sweep> m_Sweep;
};
