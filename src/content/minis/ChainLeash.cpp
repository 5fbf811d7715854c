/*
 * Start records the home pose. Each frame Update first runs down the notice's timer, then looks
 * for a tile in reach and restores that pose if there is none.
 */
#include "content/minis/ChainLeash.h"

#include <glm/geometric.hpp>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

using namespace engine;

void ChainLeash::Start() {
  m_State->startPosition = transform()->position();
  m_State->startRotation = transform()->rotation();
}

void ChainLeash::Update() {
  if (m_State->message > 0) {
    m_State->message -= Time::deltaTime();
    if (m_State->message <= 0)
      if (Text* t = status.get()) t->text.clear();
  }
  if (m_Tiles->capacity() == 0) m_Tiles->reserve(64);  // kept from frame to frame
  m_Tiles->clear();
  GameObject::FindGameObjectsWithTag(tileTag, *m_Tiles);
  // With no tiles there is nothing to measure against, so the object stays where it is.
  if (m_Tiles->empty()) return;
  const Vector3 at = transform()->position();
  // Distance is taken to a tile's origin, not its nearest surface, and one tile in reach is
  // enough.
  for (GameObject* tile : *m_Tiles)
    if (glm::distance(at, tile->transform()->position()) <= reach) return;
  transform()->SetPositionAndRotation(m_State->startPosition, m_State->startRotation);
  m_State->message = 2.5f;
  if (Text* t = status.get()) t->text = "Back at the start of the bridge";
}
