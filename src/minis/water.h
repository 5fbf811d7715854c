#pragma once
// Endless water: as `ground`, with the tiles laid end to end (no gap between them).

#include <vector>

#include "minis/TileTrail.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

class water final : public engine::Behaviour {
  ENGINE_COMPONENT(water)
 public:
  std::vector<engine::Handle<engine::GameObject>> tile;  // kinds; entry 0 is the first tile
  float zSpwan = 0;
  float tileLength = 30;
  int numberOfTiles = 2;
  engine::Handle<engine::Transform> Player;
  int tilesKeptBehind = 2;  // tile lengths of water kept behind Player; negative keeps all

  void Start() override;
  void Update() override;
  void SpwanTile(int tileIndex);

  const TileTrail& trail() const { return *m_Trail; }

 private:
  engine::Fresh<TileTrail> m_Trail;
  engine::Fresh<bool> m_Warned;  // a missing kind is reported once, not every frame
};
