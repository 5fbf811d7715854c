/*
 * Makes the dots once at start, then recomputes each surviving dot's place every frame from its
 * index and the current wave settings.
 */
#include "minis/sinemovimento.h"

#include <cmath>

using namespace engine;

Vector3 sinemovimento::DotPoint(int i) const {
  const float fi = static_cast<float>(i);
  const float across = static_cast<float>(numberOfDots - 1);
  return fi * Vector3(0, 0, 1) + Vector3(0, 1, 0) * amplitude * std::sin(fi / across * waveLength + phase);
}

void sinemovimento::Start() {
  GameObject* dot = waveDotPrefab.get();
  // Below two, the reserve size would be zero, or a negative number cast to a huge one.
  if (!dot || numberOfDots < 2) return;
  Transform* holder = sineWave.get() ? sineWave.get() : transform();
  waveDots->reserve(static_cast<size_t>(numberOfDots - 1));
  for (int i = 1; i < numberOfDots; ++i) waveDots->emplace_back(Instantiate(dot, holder, false));
}

void sinemovimento::Update() {
  // Slot 0 holds dot 1, hence the k + 1.
  for (size_t k = 0; k < waveDots->size(); ++k)
    if (GameObject* dot = (*waveDots)[k].get()) dot->transform()->setLocalPosition(DotPoint(static_cast<int>(k) + 1));
}
