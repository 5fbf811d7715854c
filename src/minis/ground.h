#pragma once
// Endless ground: a TileSpawner with a gap of `addnum` before every tile.

#include "minis/TileSpawner.h"

class ground final : public TileSpawner {
  ENGINE_COMPONENT(ground)
 public:
  ground() : TileSpawner("ground") {}

  float addnum = 0;  // gap before every tile
  float result = 0;  // not used

 protected:
  float gapBeforeTile() const override { return addnum; }
};
