#pragma once
// A run of limited length: once `distance` metres are run, the character's lives drop to 0;
// after the death wait the player goes straight back to the loadout.

#include "flow/Modifier.h"

class LimitedLengthRun : public Modifier {
 public:
  explicit LimitedLengthRun(float dist) : distance(dist) {}
  float distance;  // metres (world units)

  void OnRunTick(GameState* state) override;
  bool OnRunEnd(GameState* state) override;
};
