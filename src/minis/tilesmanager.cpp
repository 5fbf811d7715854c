/*
 * Grows a chain in which each new tile is placed from the one before it, so the first failed tile
 * ends the laying.
 */
#include "minis/tilesmanager.h"

#include <algorithm>

#include "platform/app/Debug.h"
#include "platform/app/Random.h"
#include "platform/core/Transform.h"

using namespace engine;

void tilesmanager::Start() {
  for (int i = 0; i < kChainLength; ++i)
    if (!SpwanTile()) break;
}

bool tilesmanager::SpwanTile() {
  // Five templates give 2 kinds, one gives 1; an empty list gives 0 and leaves `kind` null.
  const int kinds = std::min(2, static_cast<int>(tilesprefabs.size()));
  GameObject* kind = kinds > 0 ? tilesprefabs[static_cast<size_t>(Random::Range(0, kinds))].get() : nullptr;
  GameObject* last = currenttiles.get();
  if (!kind || !last) {
    Debug::LogWarning("tilesmanager: no tile template or no first tile; the chain stops.", this);
    return false;
  }
  const Transform* t = last->transform();
  // Both levels are checked because the attach point is read through two nested GetChild(0) calls.
  if (t->childCount() == 0 || t->GetChild(0)->childCount() == 0) {
    Debug::LogWarning("tilesmanager: the tile " + last->name() + " has no attach point; the chain stops.", this);
    return false;
  }
  const Vector3 at = t->GetChild(0)->GetChild(0)->position();
  currenttiles = Instantiate(kind, at, math::Identity());
  return true;
}
