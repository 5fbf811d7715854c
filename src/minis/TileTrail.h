#pragma once
// The tiles a spawner has laid along its line, oldest first, each with the distance along
// the line where it ends. An endless scene lays one tile per tile length travelled for as
// long as it runs, so tiles the player has left far behind are taken away again: `Trim`
// destroys those that end more than `keepBehind` world units behind the player (a negative
// `keepBehind` keeps every tile). Holds at most a few tiles in a running scene; nothing is
// allocated once it has grown to that.

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

class TileTrail {
 public:
  struct Laid {
    engine::Handle<engine::GameObject> tile;
    float end = 0;  // distance along the line where the tile ends
  };

  void Add(engine::GameObject* tile, float end);
  // Destroys the tiles ending before `playerDistance - keepBehind`; returns how many.
  int Trim(float playerDistance, float keepBehind);
  size_t size() const { return m_Laid.size(); }
  const std::vector<Laid>& laid() const { return m_Laid; }

 private:
  std::vector<Laid> m_Laid;
};
