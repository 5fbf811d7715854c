#pragma once
// World bending: every frame the global shader value "_Curvature" becomes
// (Curvature.x, Curvature.y, Curvature.z, 0), which the world's vertex shaders use to bend
// the geometry away with distance (the renderer drops a point by Curvature × its squared
// distance from the camera). The identifier is looked up when the behaviour is enabled.
//
// Reduced motion: while the engine-wide switch is on, every world bender of the game
// (CurvedWorld and WorldCurver) writes a flat world instead of its own values, from the next
// frame on, and an invincible character keeps a steady tint instead of flashing
// (CharacterCollider). The settings set it; nothing else does. A new engine starts with it
// off.

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

class CurvedWorld final : public engine::Behaviour {
  ENGINE_COMPONENT(CurvedWorld)
 public:
  engine::Vector3 Curvature{0, 0.0005f, 0};  // per axis, per squared world unit
  int32_t CurvatureID = 0;

  static bool reducedMotion();
  static void SetReducedMotion(bool on);

  void OnEnable() override;
  void Update() override;
};
