#pragma once
// The light of each theme's street (see docs/art.md): the sun (or moon), sky light and
// bounce, the sky's tint and the fog's reach. The fog's colour is the theme's own
// (ThemeData::fogColor). Unknown themes get the day's light.

#include <string_view>

#include "platform/core/Math.h"
#include "platform/render/Color.h"

namespace engine {
class Light;
}  // namespace engine

struct ThemeLook {
  engine::Color sunColor;
  float sunIntensity = 1.0f;
  engine::Vector3 sunEuler{50, 30, 0};  // degrees: the light travels along this rotation's forward
  engine::Color skyLight, bounce;       // ambient from above and from below
  engine::Color zenith;                 // the sky dome's top (its horizon is the fog's colour)
  float fogStart = 45.0f, fogEnd = 120.0f;
  bool night = false;

  static const ThemeLook& For(std::string_view themeName);
  // Sets the sun (may be null), the ambient and the fog's reach of the current engine; the
  // fog's colour stays as it is.
  void Apply(engine::Light* sun) const;
  // The light alone for a small scene: the sun's colour (it keeps its own direction), the
  // sky light and bounce, and the sun's soft shadow over `shadowReach` units (0: none).
  void ApplyLight(engine::Light* sun, float shadowReach) const;
};
