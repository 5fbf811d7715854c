#pragma once
// A camera: where the world is seen from, how it is projected, and what it draws.
//
// View space follows the engine's frame: x right, y up, z forward (left-handed). The view
// matrix is the inverse of the camera's world placement without scale; the projection maps
// view-space depth near..far to clip depth -1..1 (OpenGL style) with w = view depth, so the
// window backend can use both as they are.
//
// Screen points are in pixels from the lower-left corner of the screen (engine::Screen),
// with z the distance along the camera's forward axis in world units. Viewport points are
// 0..1 over the camera's rect. The aspect ratio follows the camera's pixel rectangle unless
// set explicitly (ResetAspect returns to that).
//
// Live cameras register with the RenderSystem; Camera::main() is the first registered live
// camera tagged "MainCamera" (null when there is none).
//
// Sections: projection settings, drawing settings, matrices, point conversions, finds.

#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/render/Color.h"
#include "platform/render/Ray.h"
#include "platform/render/Rect.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera final : public Behaviour {
  ENGINE_COMPONENT(Camera)
 public:
  Camera() = default;
  Camera(const Camera& o) = default;

  // ---- projection settings ----
  bool orthographic = false;
  float fieldOfView = 60.0f;       // vertical, degrees (perspective)
  float orthographicSize = 5.0f;   // half the view height, world units (orthographic)
  float nearClipPlane = 0.3f;      // world units, > 0
  float farClipPlane = 1000.0f;    // world units, > near
  Rect rect{0, 0, 1, 1};           // normalised viewport on the screen
  // Width over height: the pixel rectangle's unless set.
  float aspect() const;
  void setAspect(float a) { m_Aspect = a; }
  void ResetAspect() { m_Aspect = 0; }

  // ---- drawing settings ----
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 0.0f};
  uint32_t cullingMask = 0xFFFFFFFFu;  // bit i set: layer i is drawn
  float depth = 0.0f;                  // lower depth draws first
  // True when objects on `layer` are drawn by this camera.
  bool Draws(int layer) const {
    return layer >= 0 && layer < 32 && (cullingMask & (1u << layer)) != 0;
  }

  // Pixel rectangle on the screen.
  Rect pixelRect() const;

  // ---- matrices ----
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 cameraToWorldMatrix() const;
  Matrix4x4 projectionMatrix() const;
  Matrix4x4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

  // ---- point conversions ----
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Vector3 ScreenToViewportPoint(const Vector3& screen) const;
  Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
  // The ray from the near plane through the screen point: from the camera's eye for a
  // perspective camera, parallel to the forward axis for an orthographic one.
  Ray ScreenPointToRay(const Vector3& screen) const;
  Ray ScreenPointToRay(const Vector2& screen) const { return ScreenPointToRay(Vector3(screen, 0)); }
  Ray ViewportPointToRay(const Vector3& viewport) const;

  // ---- finds ----
  static Camera* main();
  static int allCamerasCount();

  void OnEnable() override;
  void OnDisable() override;

 private:
  // View-space point for a viewport point (x, y in 0..1, z = depth).
  Vector3 ViewportToView(const Vector3& viewport) const;
  float m_Aspect = 0;  // 0: follow the pixel rectangle
};

}  // namespace engine
