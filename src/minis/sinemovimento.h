#pragma once
// A sine wave of dots: before the first frame numberOfDots − 1 copies of `waveDotPrefab` are
// made under `sineWave` (its own transform when not set); every frame dot i (1 ..
// numberOfDots − 1) is placed at the local point
//   i × (0, 0, 1) + (0, 1, 0) × amplitude × sin(i ÷ (numberOfDots − 1) × waveLength + phase),
// so changing `phase` runs the wave along.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

class sinemovimento final : public engine::Behaviour {
  ENGINE_COMPONENT(sinemovimento)
 public:
  int numberOfDots = 28;
  engine::Fresh<std::vector<engine::Handle<engine::GameObject>>> waveDots;  // dots 1 .. numberOfDots − 1
  engine::Handle<engine::GameObject> waveDotPrefab;
  engine::Handle<engine::Transform> sineWave;  // holds the dots; null: this object
  float amplitude = 1;
  float waveLength = 6.2831853f;  // radians across the row
  float phase = 0;                // radians

  void Start() override;
  void Update() override;
  // Where dot i goes, in the holder's space.
  engine::Vector3 DotPoint(int i) const;
};
