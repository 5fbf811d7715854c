#pragma once
// World bending by one number: every frame the global shader value "_CurveStrength" becomes
// `curveStrength` (0 while CurvedWorld's reduced-motion switch is on). The identifier is
// looked up when the behaviour is enabled.

#include <cstdint>

#include "platform/core/Behaviour.h"

class WorldCurver final : public engine::Behaviour {
  ENGINE_COMPONENT(WorldCurver)
 public:
  float curveStrength = 0.01f;

  int32_t curveStrengthID() const { return m_CurveStrengthID; }

  void OnEnable() override;
  void Update() override;

 private:
  int32_t m_CurveStrengthID = 0;
};
