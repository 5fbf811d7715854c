#include "minis/TileSpawner.h"

#include <string>

#include "platform/app/Debug.h"
#include "platform/app/Random.h"

using namespace engine;

void TileSpawner::Start() {
  for (int i = 0; i < numberOfTiles; ++i)
    SpwanTile(i == 0 ? 0 : Random::Range(0, static_cast<int32_t>(tile.size())));
}

void TileSpawner::Update() {
  const Transform* player = Player.get();
  if (!player) return;
  const float z = player->position().z;
  if (z > zSpwan - tileLength * static_cast<float>(numberOfTiles))
    SpwanTile(Random::Range(0, static_cast<int32_t>(tile.size())));
  m_Trail->Trim(z, tileLength * static_cast<float>(tilesKeptBehind));
}

void TileSpawner::SpwanTile(int tileIndex) {
  GameObject* kind = tileIndex >= 0 && tileIndex < static_cast<int>(tile.size()) ? tile[tileIndex].get() : nullptr;
  if (!kind) {
    if (*m_Warned) return;
    m_Warned = true;
    Debug::LogWarning(std::string(m_Kind) + ": no tile of kind " + std::to_string(tileIndex) + " to lay.", this);
    return;
  }
  zSpwan += gapBeforeTile();
  GameObject* laid = Instantiate(kind, transform()->forward() * zSpwan, transform()->rotation());
  zSpwan += tileLength;
  m_Trail->Add(laid, zSpwan);
}
