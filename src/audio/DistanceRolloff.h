#pragma once
// Makes its object's audio source fade with distance from the main camera (where the game
// is heard from): full `volume` within `minDistance`, silent beyond `maxDistance`, falling
// smoothly between (the square of the linear fade, close to how loudness is heard). The
// mixer has no sense of place, so a sound that should come from somewhere on the track (an
// obstacle's rumble) carries this; without a camera the source plays at `volume`.

#include "platform/core/Behaviour.h"

class DistanceRolloff final : public engine::Behaviour {
  ENGINE_COMPONENT(DistanceRolloff)
 public:
  float volume = 1.0f;        // source volume up close
  float minDistance = 5.0f;   // world units
  float maxDistance = 40.0f;  // world units

  // The share of `volume` heard at `distance`.
  float Attenuation(float distance) const;

  void Start() override;
  void LateUpdate() override;
};
