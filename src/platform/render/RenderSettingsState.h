#pragma once
// The scene-wide look: fog, ambient light and sky. One per engine, inside RenderSystem; the
// RenderSettings facade reads and writes it.

#include <memory>

#include "platform/render/Color.h"

namespace engine {

class Material;

enum class FogMode { Linear, Exponential, ExponentialSquared };
// Flat: one ambient colour everywhere. Trilight: sky light from above and a bounce from the
// ground below, blended by how far a surface faces up (the equator is their mean).
enum class AmbientMode { Flat, Trilight };

struct RenderSettingsState {
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  FogMode fogMode = FogMode::ExponentialSquared;
  float fogDensity = 0.01f;          // per world unit, for the exponential modes
  float fogStartDistance = 0.0f;     // world units from the camera, linear mode
  float fogEndDistance = 300.0f;
  Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
  float ambientIntensity = 1.0f;
  AmbientMode ambientMode = AmbientMode::Flat;
  Color ambientSkyColor{0.2f, 0.2f, 0.2f, 1.0f};     // Trilight: surfaces facing up
  Color ambientGroundColor{0.2f, 0.2f, 0.2f, 1.0f};  // Trilight: surfaces facing down
  std::shared_ptr<Material> skybox;  // may be null: cameras clearing to sky then clear to colour
};

}  // namespace engine
