/*
 * Slides an object sideways with the first touch.
 */
#include "minis/dragobject.h"

#include "platform/core/Math.h"
#include "platform/core/Transform.h"

using namespace engine;

void dragobject::Update() {
  if (Input::touchCount() <= 0) return;
  touch = Input::GetTouch(0);
  if (touch->phase != TouchPhase::Moved) return;
  Vector3 p = transform()->position();
  // At the defaults, a 50 pixel move from x = 0 gives 0.5.
  p.x = math::Clamp(p.x + touch->deltaPosition.x * speedModifier, minX, maxX);
  transform()->setPosition(p);
}
