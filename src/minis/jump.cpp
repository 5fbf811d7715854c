/*
 * Collects the tagged objects each frame and broadcasts an event for each whose reference lies
 * beyond kDistance.
 */
#include "minis/jump.h"

#include <glm/geometric.hpp>

#include "minis/ScriptEvents.h"
#include "platform/core/Transform.h"

using namespace engine;

void jump::Update() {
  if (tag.empty()) return;
  if (m_Found->capacity() == 0) m_Found->reserve(64);  // kept from frame to frame
  m_Found->clear();
  GameObject::FindGameObjectsWithTag(tag, *m_Found);
  for (size_t i = 0; i < m_Found->size(); ++i) Jump((*m_Found)[i]);
}

void jump::Jump(GameObject* found) {
  GameObject* reference = fooObj.get();
  // The found object is only a fallback: with fooObj set and three tagged objects, the same
  // distance is tested three times.
  if (!reference) reference = found;
  if (!reference) return;
  if (glm::distance(transform()->position(), reference->transform()->position()) > kDistance)
    ScriptEvents::Broadcast(kEventName);
}
