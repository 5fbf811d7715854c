#pragma once
// A target of the archery range: an arrow that touches it scores a hit; the target then
// drops out of sight and comes back `respawnSeconds` later at a new height within
// [minY, maxY]. The range's score line counts hits and arrows shot.

#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"

class ArcheryTarget final : public engine::Behaviour {
  ENGINE_COMPONENT(ArcheryTarget)
 public:
  float minY = -1, maxY = 3;
  float respawnSeconds = 0.8f;

  // Hits on all targets of the scene since it started (the count is the engine's: a new
  // engine starts at 0).
  static int hits();
  static void ResetHits();

  void Update() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

 private:
  engine::Fresh<float> m_Away;  // seconds left out of sight; 0 while up
};
