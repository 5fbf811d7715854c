/*
 * Lays an opening stretch of tiles, then adds one whenever the player comes close enough to the
 * end. `zSpwan` is where the next tile starts.
 */
#include "minis/water.h"

#include "platform/app/Debug.h"
#include "platform/app/Random.h"

using namespace engine;

void water::Start() {
  for (int i = 0; i < numberOfTiles; ++i)
    SpwanTile(i == 0 ? 0 : Random::Range(0, static_cast<int32_t>(tile.size())));
}

void water::Update() {
  const Transform* player = Player.get();
  if (!player) return;
  const float z = player->position().z;
  // With length 30 and 2 tiles, Start leaves zSpwan at 60; passing z = 0 lays a tile there and
  // moves zSpwan to 90, so the next comes after z = 30.
  if (z > zSpwan - tileLength * static_cast<float>(numberOfTiles))
    SpwanTile(Random::Range(0, static_cast<int32_t>(tile.size())));
  m_Trail->Trim(z, tileLength * static_cast<float>(tilesKeptBehind));
}

void water::SpwanTile(int tileIndex) {
  GameObject* kind = tileIndex >= 0 && tileIndex < static_cast<int>(tile.size()) ? tile[tileIndex].get() : nullptr;
  if (!kind) {
    if (*m_Warned) return;
    m_Warned = true;
    Debug::LogWarning("water: no tile of kind " + std::to_string(tileIndex) + " to lay.", this);
    return;
  }
  GameObject* laid = Instantiate(kind, transform()->forward() * zSpwan, transform()->rotation());
  zSpwan += tileLength;
  // Added after zSpwan has advanced, so the trail gets the tile's far end.
  m_Trail->Add(laid, zSpwan);
}
