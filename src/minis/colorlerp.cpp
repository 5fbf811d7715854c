/*
 * Gathers the tagged objects each frame and lets each one blend its material and advance the
 * shared palette progress, so the target colour can change partway through the list.
 */
#include "minis/colorlerp.h"

#include "platform/core/Time.h"
#include "platform/core/Math.h"

using namespace engine;

void colorlerp::Update() {
  if (m_Found->capacity() == 0) m_Found->reserve(64);  // kept from frame to frame
  m_Found->clear();
  GameObject::FindGameObjectsWithTag(kGroundTag, *m_Found);
  const float step = lerpTime * Time::deltaTime();
  for (GameObject* go : *m_Found) {
    Renderer* r = go->GetComponent<Renderer>();
    cubeRenderer = r;
    len = static_cast<int>(mycolors.size());
    if (!r || len == 0) continue;  // nothing to tint, or no colour to tint toward
    if (colorIndex < 0 || colorIndex >= len) colorIndex = 0;
    const MaterialPtr m = r->material();
    if (m) m->setColor(Color::Lerp(m->color(), mycolors[static_cast<size_t>(colorIndex)], step));
    t = math::Lerp(t, 1.0f, step);
    // With steps below 1, t only nears 1, so the switch happens at 0.9.
    if (t > 0.9f) {
      colorIndex = colorIndex + 1 == len ? 0 : colorIndex + 1;
      t = 0;
    }
  }
}
