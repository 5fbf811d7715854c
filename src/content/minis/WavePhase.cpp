/*
 * Copies the wheel's angle each frame, so the wave keeps no clock here.
 */
#include "content/minis/WavePhase.h"

#include "platform/core/Math.h"

void WavePhase::Update() {
  engine::Transform* w = wheel.get();
  sinemovimento* s = wave.get();
  if (w && s) s->phase = w->eulerAngles().z * engine::math::kDeg2Rad;
}
