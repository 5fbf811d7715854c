#pragma once
// Runs the wave of dots with the wheel: the wave's phase is the wheel's turn about z, in
// radians.

#include "minis/sinemovimento.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

class WavePhase final : public engine::Behaviour {
  ENGINE_COMPONENT(WavePhase)
 public:
  engine::Handle<engine::Transform> wheel;
  engine::Handle<sinemovimento> wave;

  void Update() override;
};
