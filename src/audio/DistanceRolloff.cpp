/*
 * Recomputes the source's volume in Start and every LateUpdate, overwriting any value set
 * elsewhere.
 */
#include "audio/DistanceRolloff.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

using namespace engine;

// With the default distances, 22.5 gives u = 17.5 / 35 = 0.5 and a share of 0.25.
float DistanceRolloff::Attenuation(float distance) const {
  if (distance <= minDistance) return 1.0f;
  // Rejecting an empty or reversed range also keeps the division below from a zero divisor.
  if (distance >= maxDistance || maxDistance <= minDistance) return 0.0f;
  const float u = (maxDistance - distance) / (maxDistance - minDistance);
  return u * u;
}

void DistanceRolloff::Start() { LateUpdate(); }

void DistanceRolloff::LateUpdate() {
  AudioSource* source = GetComponent<AudioSource>();
  if (!source) return;
  const Camera* camera = Camera::main();
  if (!camera) {
    source->volume = volume;
    return;
  }
  const float d = glm::length(transform()->position() - camera->transform()->position());
  source->volume = volume * Attenuation(d);
}
