#pragma once
// Endless ground: lays copies of `tile` one after another along the spawner's forward
// direction (measured from the world origin, with the spawner's rotation), each `addnum`
// further than the last one's end, so the floor never runs out in front of `Player`.
//
// Before the first frame `numberOfTiles` tiles go down, the first of kind 0 and the others
// of random kinds. Then, in any frame in which Player's z passes
// zSpwan - tileLength × numberOfTiles, one more tile of a random kind is laid. Tiles that
// end more than `tilesKeptBehind` tile lengths behind Player are taken away (see TileTrail).

#include <vector>

#include "minis/TileTrail.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

class ground final : public engine::Behaviour {
  ENGINE_COMPONENT(ground)
 public:
  std::vector<engine::Handle<engine::GameObject>> tile;  // kinds; entry 0 is the first tile
  float zSpwan = 0;          // where the next tile goes along the line (only grows)
  float tileLength = 30;
  int numberOfTiles = 2;     // laid at start, and the look-ahead in tiles
  float addnum = 0;          // gap before every tile
  float result = 0;          // not used
  engine::Handle<engine::Transform> Player;
  int tilesKeptBehind = 2;   // tile lengths of floor kept behind Player; negative keeps all

  void Start() override;
  void Update() override;
  void SpwanTile(int tileIndex);

  const TileTrail& trail() const { return *m_Trail; }

 private:
  engine::Fresh<TileTrail> m_Trail;
  engine::Fresh<bool> m_Warned;  // a missing kind is reported once, not every frame
};
