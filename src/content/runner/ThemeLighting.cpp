#include "content/runner/ThemeLighting.h"

#include "content/track/ThemeLook.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"
#include "progress/PlayerData.h"
#include "track/ThemeData.h"
#include "track/ThemeDatabase.h"
#include "track/TrackManager.h"

using namespace engine;

const std::string* ThemeLighting::ShownTheme() const {
  if (TrackManager* t = track.get())
    if (t->gameObject()->activeInHierarchy())
      if (ThemeData* theme = t->currentTheme()) return &theme->themeName;
  if (PlayerData* pd = PlayerData::instance())
    if (pd->usedTheme >= 0 && pd->usedTheme < static_cast<int32_t>(pd->themes.size()))
      return &pd->themes[static_cast<size_t>(pd->usedTheme)];
  return nullptr;
}

void ThemeLighting::LateUpdate() {
  const std::string* name = ShownTheme();
  const std::string_view shown = name ? std::string_view(*name) : std::string_view();
  if (m_Applied->has_value() && **m_Applied == shown) return;
  *m_Applied = std::string(shown);
  const ThemeLook& look = ThemeLook::For(shown);
  look.Apply(sun.get());
  for (const auto& l : nightLamps)
    if (Light* lamp = l.get()) lamp->intensity = look.night ? nightLampIntensity : 0.0f;
  if (const ThemeData* data = name ? ThemeDatabase::GetThemeData(*name) : nullptr) {
    RenderSettings::setFogColor(data->fogColor);
    RenderSettings::setFog(true);
    for (const auto& c : cameras)
      if (Camera* cam = c.get()) cam->backgroundColor = data->fogColor;
  }
}
