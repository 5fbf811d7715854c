#include "content/minis/OrthoFit.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

using namespace engine;

void OrthoFit::LateUpdate() {
  Camera* cam = GetComponent<Camera>();
  if (!cam) return;
  const float aspect = std::max(cam->aspect(), 0.1f);
  const float free = std::clamp(1.0f - topMargin - bottomMargin, 0.2f, 1.0f);
  // Half the view's height: the box's height in the free band, or its width across.
  const float size = std::max(halfHeight / free, halfWidth / aspect);
  cam->orthographic = true;
  cam->orthographicSize = size;
  // The free band's middle sits (bottom - top) / 2 of the screen above the screen's middle.
  const float shift = (bottomMargin - topMargin) * size;
  Vector3 p = transform()->position();
  p.x = focus.x;
  p.y = focus.y - shift;
  transform()->setPosition(p);
}
