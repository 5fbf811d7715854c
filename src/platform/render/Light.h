#pragma once
// A light. Directional lights shine along the object's forward axis (+z of its transform)
// from infinitely far; point and spot lights reach `range` world units from the object.
// Live lights register with the RenderSystem.

#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"
#include "platform/render/Color.h"

namespace engine {

enum class LightType { Directional, Point, Spot };
enum class LightShadows { None, Hard, Soft };

class Light final : public Behaviour {
  ENGINE_COMPONENT(Light)
 public:
  Light() = default;
  Light(const Light& o) = default;

  LightType type = LightType::Directional;
  Color color = Color::white();
  float intensity = 1.0f;
  float range = 10.0f;       // world units (point, spot)
  float spotAngle = 30.0f;   // full cone angle, degrees (spot)
  // A directional light with shadows (Hard or Soft: the window backend filters both the
  // same) casts them from the opaque lit things near the camera (a box reaching
  // shadowDistance units ahead of it); a shadowed surface keeps (1 - shadowStrength) of it.
  LightShadows shadows = LightShadows::None;
  float shadowDistance = 32.0f;
  float shadowStrength = 0.85f;
  uint32_t cullingMask = 0xFFFFFFFFu;  // layers this light lights

  // Unit vector the light travels along (directional and spot).
  Vector3 direction() const { return transform()->forward(); }

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
