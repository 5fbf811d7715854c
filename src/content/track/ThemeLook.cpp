#include "content/track/ThemeLook.h"

#include "content/track/NightTheme.h"
#include "content/track/TrackContent.h"
#include "platform/core/Transform.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"

using namespace engine;

namespace {
// A warm late-morning sun from high behind the left shoulder; cool sky light, warm bounce.
const ThemeLook kDay{{1.0f, 0.945f, 0.84f}, 0.66f, {50, 30, 0}, {0.56f, 0.61f, 0.75f}, {0.46f, 0.39f, 0.34f},
                     {0.36f, 0.6f, 0.9f}, 45.0f, 120.0f, false};
// A weak blue moon; the lamps and windows do the rest.
const ThemeLook kNight{{0.62f, 0.7f, 1.0f}, 0.32f, {58, -35, 0}, {0.24f, 0.27f, 0.45f}, {0.26f, 0.19f, 0.2f},
                       {0.04f, 0.06f, 0.17f}, 35.0f, 110.0f, true};
// The day a step lighter and calmer.
const ThemeLook kTutorial{{1.0f, 0.96f, 0.88f}, 0.7f, {50, 30, 0}, {0.62f, 0.66f, 0.78f}, {0.5f, 0.44f, 0.4f},
                          {0.42f, 0.66f, 0.92f}, 45.0f, 120.0f, false};
}  // namespace

const ThemeLook& ThemeLook::For(std::string_view themeName) {
  if (themeName == NightTheme::kThemeName) return kNight;
  if (themeName == TrackContent::kTutorialTheme) return kTutorial;
  return kDay;
}

void ThemeLook::ApplyLight(Light* sun, float shadowReach) const {
  if (sun) {
    sun->color = sunColor;
    sun->intensity = sunIntensity;
    sun->shadows = shadowReach > 0 ? LightShadows::Soft : LightShadows::None;
    sun->shadowDistance = shadowReach;
  }
  RenderSettings::setAmbientMode(AmbientMode::Trilight);
  RenderSettings::setAmbientSkyColor(skyLight);
  RenderSettings::setAmbientGroundColor(bounce);
}

void ThemeLook::Apply(Light* sun) const {
  if (sun) {
    sun->color = sunColor;
    sun->intensity = sunIntensity;
    sun->transform()->setEulerAngles(sunEuler);
  }
  RenderSettings::setAmbientMode(AmbientMode::Trilight);
  RenderSettings::setAmbientSkyColor(skyLight);
  RenderSettings::setAmbientGroundColor(bounce);
  RenderSettings::setFogMode(FogMode::Linear);
  RenderSettings::setFogStartDistance(fogStart);
  RenderSettings::setFogEndDistance(fogEnd);
}
