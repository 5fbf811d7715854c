#include "audio/VolumeScale.h"

#include <algorithm>
#include <cmath>

float VolumeScale::ToDecibels(float sliderValue) {
  const float v = std::isnan(sliderValue) ? 0.0f : std::clamp(sliderValue, 0.0f, 1.0f);
  return k_MinVolume * (1.0f - v);
}

float VolumeScale::ToSlider(float decibels) {
  if (std::isnan(decibels)) return 0.0f;
  return std::clamp(decibels / -k_MinVolume + 1.0f, 0.0f, 1.0f);
}
