#pragma once
// What `ground` and `water` share: an endless line of tiles. Copies of the kinds in `tile`
// are laid one after another along the spawner's forward direction (measured from the world
// origin, with the spawner's rotation), each `gapBeforeTile()` further than the last one's
// end, so the floor never runs out in front of `Player`.
//
// Before the first frame `numberOfTiles` tiles go down, the first of kind 0 and the others
// of random kinds. Then, in any frame in which Player's z passes
// zSpwan - tileLength × numberOfTiles, one more tile of a random kind is laid. Tiles that
// end more than `tilesKeptBehind` tile lengths behind Player are taken away (see TileTrail).
// A kind that is missing is reported once, as "<kind>: no tile of kind N to lay.", and no
// tile is laid.

#include <vector>

#include "minis/TileTrail.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

class TileSpawner : public engine::Behaviour {
 public:
  std::vector<engine::Handle<engine::GameObject>> tile;  // kinds; entry 0 is the first tile
  float zSpwan = 0;          // where the next tile goes along the line (only grows)
  float tileLength = 30;
  int numberOfTiles = 2;     // laid at start, and the look-ahead in tiles
  engine::Handle<engine::Transform> Player;
  int tilesKeptBehind = 2;   // tile lengths kept behind Player; negative keeps all

  void Start() override;
  void Update() override;
  void SpwanTile(int tileIndex);

  const TileTrail& trail() const { return *m_Trail; }

 protected:
  // `kind` names the spawner in its warning ("ground", "water"); never null.
  explicit TileSpawner(const char* kind) : m_Kind(kind) {}
  // World units left free before every tile.
  virtual float gapBeforeTile() const = 0;

 private:
  const char* m_Kind;
  engine::Fresh<TileTrail> m_Trail;
  engine::Fresh<bool> m_Warned;  // a missing kind is reported once, not every frame
};
