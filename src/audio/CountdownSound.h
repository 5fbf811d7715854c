#pragma once
// Plays the start countdown's sound: each time its object is enabled it schedules its audio
// source's clip 0.5 s ahead, and hides the object once the clip's length has passed since
// the enabling (so the clip's last 0.5 s are never heard: the clip is made for that).
// Lives on the run screen's countdown display, which the run shows when the countdown
// begins.

#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/Handle.h"

class CountdownSound final : public engine::Behaviour {
  ENGINE_COMPONENT(CountdownSound)
 public:
  static constexpr float k_StartDelay = 0.5f;  // seconds from enabling to the clip's start

  void OnEnable() override;
  void Update() override;

  // Seconds left before the object hides itself (for the run screen and tests).
  float timeToDisable() const { return *m_TimeToDisable; }

 private:
  engine::Fresh<engine::Handle<engine::AudioSource>> m_Source;
  engine::Fresh<float> m_TimeToDisable;
};
