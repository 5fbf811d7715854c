#pragma once
// What a mission sees of the run it watches: the track's distance and multiplier, and the
// runner's fishbones, its moves and what lies under it while it jumps. The track manager
// hands its runner's view to the missions at the start of every run and on every frame of
// a run that is not a tutorial. Missions sit below the track and the character, so they
// see the run only through this.

#include <cstdint>
#include <span>

#include "platform/core/Object.h"

class RunView {
 public:
  static constexpr int k_HitColliderCount = 8;  // volumes one look under the runner reports

  // One volume under the jumping runner: the obstacle it belongs to (an invalid id when it
  // belongs to none) and whether that obstacle is a barrier across every lane.
  struct Overlap {
    engine::ObjectId obstacle;
    bool spansAllLanes = false;
  };

  virtual ~RunView() = default;
  virtual float worldDistance() const = 0;  // metres run in this run
  virtual int32_t multiplier() const = 0;
  virtual int32_t coins() const = 0;  // fishbones picked up in this run
  virtual bool isJumping() const = 0;
  virtual bool isSliding() const = 0;
  // The volumes overlapping the box under the runner: the runner's box widened by
  // (-0.3, 2.0, -0.3), its top at the runner's body, unturned; at most out.size() of them,
  // in the order the physics world reports them. Returns how many were written.
  virtual int LookUnder(std::span<Overlap> out) const = 0;
};
