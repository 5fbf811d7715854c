#pragma once
// A projectile in a random lane, turned to face the oncoming character. It starts flying
// toward the character once its segment is the next one after the character's, and flies
// only while the track moves. A hit plays its death reaction but does not stop its flight.

#include <cstdint>
#include <vector>

#include "track/Obstacle.h"

namespace engine {
class Animator;
class AudioSource;
}  // namespace engine

class Missile final : public Obstacle {
  ENGINE_COMPONENT(Missile)
 public:
  static int32_t s_DeathHash;  // animator trigger "Death"
  static int32_t s_RunHash;    // animator trigger "Run"
  static constexpr int32_t k_LeftMostLaneIndex = -1;
  static constexpr int32_t k_RightMostLaneIndex = 1;
  static constexpr float k_Speed = 5.0f;  // flight speed, world units per second

  Missile();
  Missile(const Missile& o);

  engine::Handle<engine::Animator> animator;  // may be null
  std::vector<engine::AudioClipPtr> movingSound;  // looping; one is picked

  bool ready() const { return m_Ready; }
  void setReady(bool r) { m_Ready = r; }
  bool isMoving() const { return m_IsMoving; }  // flying

  engine::Task Spawn(engine::Handle<TrackSegment> segment, float t) override;
  void Setup() override;
  void Impacted() override;
  std::string_view className() const override { return "Missile"; }

  void Awake() override;
  void Update() override;

 private:
  engine::Handle<TrackSegment> m_OwnSegement;  // the segment it was placed on
  bool m_Ready = false;
  bool m_IsMoving = false;
  engine::Handle<engine::AudioSource> m_Audio;  // the object's own source, taken on creation
};
