#pragma once
// A projectile in a random lane, turned to face the oncoming character. It starts flying
// toward the character once its segment is the next one after the character's, and flies
// only while the track moves. A hit plays its death reaction but does not stop its flight.

#include <cstdint>
#include <vector>

#include "platform/core/Fresh.h"
#include "track/Obstacle.h"

namespace engine {
class Animator;
class AudioSource;
}  // namespace engine

class Missile final : public Obstacle {
  ENGINE_COMPONENT(Missile)
 public:
  static const int32_t s_DeathHash;  // animator trigger "Death"
  static const int32_t s_RunHash;    // animator trigger "Run"
  static constexpr int32_t k_LeftMostLaneIndex = -1;
  static constexpr int32_t k_RightMostLaneIndex = 1;
  static constexpr float k_Speed = 5.0f;  // flight speed, world units per second

  engine::Handle<engine::Animator> animator;  // may be null
  std::vector<engine::AudioClipPtr> movingSound;  // looping; one is picked

  bool ready() const { return m_Flight->ready; }
  void setReady(bool r) { m_Flight->ready = r; }
  bool isMoving() const { return m_Flight->isMoving; }  // flying

  engine::Task Spawn(engine::Handle<TrackSegment> segment, float t) override;
  void Setup() override;
  void Impacted() override;
  std::string_view className() const override { return "Missile"; }

  void Awake() override;
  void Update() override;

 private:
  // What one missile builds up; a copy starts idle, not ready.
  struct Flight {
    engine::Handle<TrackSegment> ownSegement;  // the segment it was placed on
    bool ready = false;
    bool isMoving = false;
    engine::Handle<engine::AudioSource> audio;  // the object's own source, taken on creation
  };
  engine::Fresh<Flight> m_Flight;
};
