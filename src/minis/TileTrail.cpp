/*
 * Keeps laid tiles in a queue, oldest first, and destroys them from the front.
 */
#include "minis/TileTrail.h"

using namespace engine;

void TileTrail::Add(GameObject* tile, float end) {
  if (m_Laid.capacity() == 0) m_Laid.reserve(16);
  m_Laid.push_back(Laid{Handle<GameObject>(tile), end});
}

int TileTrail::Trim(float playerDistance, float keepBehind) {
  if (keepBehind < 0) return 0;
  size_t gone = 0;
  // Stops at the first tile still in range, so ends must not decrease. At distance 100 keeping 20,
  // an end of 79 goes and 80 stays.
  while (gone < m_Laid.size() && m_Laid[gone].end < playerDistance - keepBehind) {
    if (GameObject* t = m_Laid[gone].tile.get()) Object::Destroy(t);
    ++gone;
  }
  if (gone > 0) m_Laid.erase(m_Laid.begin(), m_Laid.begin() + static_cast<std::ptrdiff_t>(gone));
  return static_cast<int>(gone);
}
