#pragma once
// A chain of tiles laid once before the first frame: ten times, a copy of one of the first
// two templates (chosen at random) goes where the last tile's attach point is (the first
// child of its first child, at the tile's far end), with no rotation, and becomes the last
// tile. `currenttiles` starts as the scene's first tile.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

class tilesmanager final : public engine::Behaviour {
  ENGINE_COMPONENT(tilesmanager)
 public:
  static constexpr int kChainLength = 10;

  std::vector<engine::Handle<engine::GameObject>> tilesprefabs;  // two kinds are used
  engine::Handle<engine::GameObject> currenttiles;              // the last tile laid

  void Start() override;
  // Lays one tile at the end of the chain; false (after a warning) when there is no
  // template or the last tile has no attach point.
  bool SpwanTile();
};
