#pragma once
// The light of each theme's street (see docs/art.md): the sun (or moon), sky light and
// bounce, the sky's tint and the fog's reach. The fog's colour is the theme's own
// (ThemeData::fogColor). Unknown themes get the day's light.

#include <string_view>

#include "platform/core/Math.h"
#include "platform/render/Color.h"

namespace engine {
class Light;
class Material;
}  // namespace engine

struct ThemeLook {
  engine::Color sunColor;
  float sunIntensity = 1.0f;
  engine::Vector3 sunEuler{50, 30, 0};  // degrees: the light travels along this rotation's forward
  engine::Color skyLight, bounce;       // ambient from above and from below
  engine::Color skyTint;                // the sky shader's "_Tint"
  float fogStart = 45.0f, fogEnd = 120.0f;
  bool night = false;

  static const ThemeLook& For(std::string_view themeName);
  // Sets the sun, the ambient and the fog's reach of the current engine, and the sky's tint
  // on `sky` (may be null); the fog's colour stays as it is.
  void Apply(engine::Light* sun, engine::Material* sky) const;
};
