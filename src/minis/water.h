#pragma once
// Endless water: a TileSpawner with the tiles laid end to end (no gap between them).

#include "minis/TileSpawner.h"

class water final : public TileSpawner {
  ENGINE_COMPONENT(water)
 public:
  water() : TileSpawner("water") {}

 protected:
  float gapBeforeTile() const override { return 0; }
};
