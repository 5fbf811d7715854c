/*
 * Works out after each frame's updates how far back the camera must stand, taking the greater of
 * the distances that width and height need.
 */
#include "content/mesh/CameraFit.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

using namespace engine;

void CameraFit::LateUpdate() {
  const Camera* cam = GetComponent<Camera>();
  if (!cam) return;
  const float tanV = std::tan(cam->fieldOfView * 0.5f * math::kDeg2Rad);
  const float aspect = std::max(cam->aspect(), 0.1f);
  // With tanV 1 and aspect 0.5, the default sizes give max(6, 1.5) = 6.
  const float distance = std::max(halfWidth / (tanV * aspect), halfHeight / tanV);
  transform()->setPosition(focus - transform()->forward() * distance);
}
