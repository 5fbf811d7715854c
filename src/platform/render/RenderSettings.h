#pragma once
// The scene-wide look of the current engine: fog, ambient light and the sky material. The
// values live in the RenderSystem, so each engine (each test) starts from the defaults.
// Without an engine the setters log an error and the getters answer the defaults.

#include <memory>

#include "platform/render/Color.h"
#include "platform/render/RenderSettingsState.h"

namespace engine {

class Material;

class RenderSettings {
 public:
  static bool fog();
  static void setFog(bool on);
  static Color fogColor();
  static void setFogColor(const Color& c);
  static void setFogMode(FogMode m);
  static void setFogDensity(float d);
  static void setFogStartDistance(float d);
  static void setFogEndDistance(float d);
  static void setAmbientLight(const Color& c);
  // Trilight ambient: sky light from above, bounce from below (ambientLight is then unused).
  static void setAmbientMode(AmbientMode m);
  static void setAmbientSkyColor(const Color& c);
  static void setAmbientGroundColor(const Color& c);
  // The ambient light a surface of unit normal `normal` receives under `s` (times the
  // intensity): the flat colour, or the trilight blend. Shared by the shaders and tests.
  static Color AmbientFor(const RenderSettingsState& s, float normalY);
  // May be null. Its named values ("_Rotation" in degrees, "_Tint", "_Exposure") are read by
  // the sky shader.
  static std::shared_ptr<Material> skybox();
  static void setSkybox(std::shared_ptr<Material> m);

  // Fog factor at `distance` world units from the camera under the current settings: 1 = no
  // fog, 0 = fully fogged; 1 when fog is off. Shared by the backend's shaders and tests.
  static float FogFactor(float distance);
  static float FogFactor(const RenderSettingsState& s, float distance);
};

}  // namespace engine
