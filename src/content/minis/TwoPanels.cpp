/*
 * Recomputes the layout every frame, so a resized or turned screen is picked up without an event.
 */
#include "content/minis/TwoPanels.h"

#include "platform/input/Input.h"

using namespace engine;

void TwoPanels::Update() {
  const bool wide = Screen::width() >= Screen::height();
  const Vector2 step = wide ? Vector2(panelSize.x + gap, 0) : Vector2(0, panelSize.y + gap);
  if (Transform* a = first.get()) a->setPosition(Vector3(-step * 0.5f, 0));
  if (Transform* b = second.get()) b->setPosition(Vector3(step * 0.5f, 0));
  if (OrthoFit* fit = view.get()) {
    fit->focus = {0, 0};
    // Side by side at the default sizes, step.x is 7.2 and this gives (6.4 + 7.2) / 2 + 0.3 = 7.1.
    fit->halfWidth = (panelSize.x + step.x) * 0.5f + 0.3f;
    fit->halfHeight = (panelSize.y + step.y) * 0.5f + 0.3f;
  }
}
