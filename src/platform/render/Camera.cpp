#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSystem.h"

namespace engine {

// ---- pixel rectangle and aspect ----

Rect Camera::pixelRect() const {
  // A screen size of 0 counts as 1 pixel, which keeps the aspect's divisor above zero for a full
  // rect.
  const float sw = static_cast<float>(std::max(1, Screen::width()));
  const float sh = static_cast<float>(std::max(1, Screen::height()));
  return Rect(rect.x * sw, rect.y * sh, rect.width * sw, rect.height * sh);
}

float Camera::aspect() const {
  // Zero or a negative value counts as not set.
  if (m_Aspect > 0) return m_Aspect;
  const Rect r = pixelRect();
  return r.height > 0 ? r.width / r.height : 1.0f;
}

// ---- matrices ----

Matrix4x4 Camera::cameraToWorldMatrix() const {
  const Transform* t = transform();
  return math::TRS(t->position(), t->rotation(), Vector3(1));
}

Matrix4x4 Camera::worldToCameraMatrix() const { return glm::inverse(cameraToWorldMatrix()); }

Matrix4x4 Camera::projectionMatrix() const {
  const float a = aspect();
  if (orthographic) {
    // Half extents: size 5 with aspect 1.6 spans -8..8 across and -5..5 up.
    const float h = orthographicSize, w = orthographicSize * a;
    return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return glm::perspectiveLH_NO(fieldOfView * math::kDeg2Rad, a, nearClipPlane, farClipPlane);
}

// ---- point conversions ----

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  const Vector3 v = Vector3(worldToCameraMatrix() * Vector4(world, 1.0f));
  const float a = aspect();
  float nx, ny;
  if (orthographic) {
    nx = v.x / (orthographicSize * a);
    ny = v.y / orthographicSize;
  } else {
    // Points on the eye plane have no projection; report them at infinity's edge rather
    // than dividing by zero.
    const float z = std::abs(v.z) > 1e-7f ? v.z : 1e-7f;
    const float t = std::tan(fieldOfView * 0.5f * math::kDeg2Rad);
    nx = v.x / (z * t * a);
    ny = v.y / (z * t);
  }
  // Maps -1..1 to 0..1. With a 90 degree view and aspect 1, view point (5, 0, 10) gives nx 0.5 and
  // so x 0.75. Behind a perspective camera the negative depth mirrors x and y, so callers should
  // check the returned z.
  return {nx * 0.5f + 0.5f, ny * 0.5f + 0.5f, v.z};
}

Vector3 Camera::ViewportToView(const Vector3& vp) const {
  const float nx = vp.x * 2.0f - 1.0f, ny = vp.y * 2.0f - 1.0f, a = aspect();
  if (orthographic) return {nx * orthographicSize * a, ny * orthographicSize, vp.z};
  const float t = std::tan(fieldOfView * 0.5f * math::kDeg2Rad);
  // The offset grows with depth, so at z 0 every viewport point lands on the eye.
  return {nx * vp.z * t * a, ny * vp.z * t, vp.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& vp) const {
  return Vector3(cameraToWorldMatrix() * Vector4(ViewportToView(vp), 1.0f));
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
  const Rect r = pixelRect();
  return {(s.x - r.x) / std::max(r.width, 1e-6f), (s.y - r.y) / std::max(r.height, 1e-6f), s.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& vp) const {
  const Rect r = pixelRect();
  return {r.x + vp.x * r.width, r.y + vp.y * r.height, vp.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& vp) const {
  // The incoming z is ignored; the near plane supplies the depth.
  const Vector3 nearPoint = ViewportToWorldPoint(Vector3(vp.x, vp.y, nearClipPlane));
  if (orthographic) return Ray(nearPoint, transform()->forward());
  // Needs a near distance above zero, or the two points coincide and leave no direction.
  return Ray(nearPoint, nearPoint - transform()->position());
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
  return ViewportPointToRay(ScreenToViewportPoint(screen));
}

// ---- finds ----

Camera* Camera::main() {
  RenderSystem* rs = RenderSystem::GetOrNull();
  if (!rs) return nullptr;
  for (Camera* c : rs->cameras())
    if (c->gameObject()->CompareTag("MainCamera")) return c;
  return nullptr;
}

int Camera::allCamerasCount() {
  RenderSystem* rs = RenderSystem::GetOrNull();
  return rs ? static_cast<int>(rs->cameras().size()) : 0;
}

void Camera::OnEnable() { RenderSystem::Get().Register(this); }
void Camera::OnDisable() {
  // Find can yield null, in which case there is no list to leave.
  if (auto* rs = RenderSystem::Find()) rs->Unregister(this);
}

}  // namespace engine
