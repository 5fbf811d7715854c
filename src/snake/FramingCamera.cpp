/*
 * Eases a focus point towards the target each late update, then works out the camera's whole pose
 * afresh from that point, so no error builds up in the camera itself. Start puts the focus on the
 * target and calls Place with a zero step, which poses the view at once without easing.
 */
#include "snake/FramingCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"

using namespace engine;

float FramingCamera::DistanceFor(float halfWidth, float halfHeight, float verticalFov, float aspect) {
  // The floors keep the divisions finite. For 60 degrees, aspect 1 and half sizes of 7, v is 0.577
  // and the result 1.12 * 7 / 0.577, about 13.6.
  const float v = std::max(1e-3f, std::tan(verticalFov * 0.5f * 3.14159265f / 180.0f));
  const float h = std::max(1e-3f, v * (aspect > 0.0f ? aspect : 1.0f));
  // The tilt brings the near edge closer than the far one: a little more room keeps both.
  return 1.12f * std::max(halfWidth / h, halfHeight / v);
}

void FramingCamera::Start() {
  m_Focus = target.get() ? target->position() : centre;
  Place(0.0f);
}

void FramingCamera::LateUpdate() { Place(Time::deltaTime()); }

void FramingCamera::Place(float dt) {
  Vector3& focus = *m_Focus;
  if (Transform* t = target.get()) {
    // Capped at 1 so that a long frame lands on the target instead of passing it: rate 4 with a
    // 0.5 s step would give 2.
    const float k = std::min(1.0f, followRate * dt);
    focus += (Vector3(t->position().x, centre.y, t->position().z) - focus) * k;
  } else {
    focus = centre;
  }
  const Camera* cam = gameObject()->GetComponent<Camera>();
  const float fov = cam ? cam->fieldOfView : 60.0f;
  const float aspect = cam ? cam->aspect() : 1.0f;
  const float dist = DistanceFor(halfExtent, halfExtent + heightExtra, fov, aspect);
  const Quaternion look = math::Euler(pitch, 0.0f, 0.0f);
  transform()->SetPositionAndRotation(focus - (look * math::Forward()) * dist, look);
  if (Transform* f = floor.get(); f && floorTile > 0.0f) {
    const Vector3 p = f->position();
    // Whole tiles only, so the pattern lines up after each jump: with tile 2, a focus at x = 4.7
    // puts the floor at 4.
    f->setPosition({std::round(focus.x / floorTile) * floorTile, p.y, std::round(focus.z / floorTile) * floorTile});
  }
}
