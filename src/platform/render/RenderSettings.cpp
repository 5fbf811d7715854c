#include "platform/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Debug.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSystem.h"

namespace engine {

namespace {
const RenderSettingsState& Read() {
  // Static because a reference to it is returned and must outlive the call.
  static const RenderSettingsState kDefaults;
  RenderSystem* rs = RenderSystem::GetOrNull();
  return rs ? rs->settings() : kDefaults;
}
// Null tells the setter to drop the value, so every setter tests the result before writing.
RenderSettingsState* Write() {
  RenderSystem* rs = RenderSystem::GetOrNull();
  if (!rs) {
    Debug::LogError("RenderSettings need a running engine.");
    return nullptr;
  }
  return &rs->settings();
}
}  // namespace

bool RenderSettings::fog() { return Read().fog; }
void RenderSettings::setFog(bool on) { if (auto* s = Write()) s->fog = on; }
Color RenderSettings::fogColor() { return Read().fogColor; }
void RenderSettings::setFogColor(const Color& c) { if (auto* s = Write()) s->fogColor = c; }
void RenderSettings::setFogMode(FogMode m) { if (auto* s = Write()) s->fogMode = m; }
void RenderSettings::setFogDensity(float d) { if (auto* s = Write()) s->fogDensity = std::max(0.0f, d); }
void RenderSettings::setFogStartDistance(float d) { if (auto* s = Write()) s->fogStartDistance = d; }
void RenderSettings::setFogEndDistance(float d) { if (auto* s = Write()) s->fogEndDistance = d; }
void RenderSettings::setAmbientLight(const Color& c) { if (auto* s = Write()) s->ambientLight = c; }
void RenderSettings::setAmbientMode(AmbientMode m) { if (auto* s = Write()) s->ambientMode = m; }
void RenderSettings::setAmbientSkyColor(const Color& c) { if (auto* s = Write()) s->ambientSkyColor = c; }
void RenderSettings::setAmbientGroundColor(const Color& c) { if (auto* s = Write()) s->ambientGroundColor = c; }

Color RenderSettings::AmbientFor(const RenderSettingsState& s, float normalY) {
  if (s.ambientMode == AmbientMode::Flat) {
    const Color& a = s.ambientLight;
    return {a.r * s.ambientIntensity, a.g * s.ambientIntensity, a.b * s.ambientIntensity, 1.0f};
  }
  const float up = std::clamp(normalY * 0.5f + 0.5f, 0.0f, 1.0f);
  const Color& g = s.ambientGroundColor;
  const Color& k = s.ambientSkyColor;
  return {(g.r + (k.r - g.r) * up) * s.ambientIntensity, (g.g + (k.g - g.g) * up) * s.ambientIntensity,
          (g.b + (k.b - g.b) * up) * s.ambientIntensity, 1.0f};
}
std::shared_ptr<Material> RenderSettings::skybox() { return Read().skybox; }
void RenderSettings::setSkybox(std::shared_ptr<Material> m) { if (auto* s = Write()) s->skybox = std::move(m); }

float RenderSettings::FogFactor(float distance) { return FogFactor(Read(), distance); }

float RenderSettings::FogFactor(const RenderSettingsState& s, float distance) {
  if (!s.fog) return 1.0f;
  distance = std::max(0.0f, distance);
  float f = 1.0f;
  switch (s.fogMode) {
    case FogMode::Linear: {
      const float span = s.fogEndDistance - s.fogStartDistance;
      // With start 0 and end 300, distance 75 gives 225 / 300 = 0.75. A zero or reversed span
      // can't be divided by, so fog becomes a hard step at the end distance.
      f = span > 0 ? (s.fogEndDistance - distance) / span : (distance < s.fogEndDistance ? 1.0f : 0.0f);
      break;
    }
    case FogMode::Exponential:
      f = std::exp(-s.fogDensity * distance);
      break;
    case FogMode::ExponentialSquared: {
      const float d = s.fogDensity * distance;
      f = std::exp(-d * d);
      break;
    }
  }
  // Linear mode leaves the range outside its span: with start 100 and end 300, distance 50 gives
  // 1.25 and distance 400 gives -0.5.
  return std::clamp(f, 0.0f, 1.0f);
}

}  // namespace engine
