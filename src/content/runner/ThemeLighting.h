#pragma once
// Keeps the runner scene's light on the theme being shown: the run's theme while a run is
// set up, else the theme the player has chosen (the loadout's stage). Applies a theme's
// look once when it changes (ThemeLook), and the fog's colour from its data.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/Handle.h"

namespace engine {
class Camera;
class Light;
}
class TrackManager;

class ThemeLighting final : public engine::Behaviour {
  ENGINE_COMPONENT(ThemeLighting)
 public:
  engine::Handle<engine::Light> sun;
  engine::Handle<TrackManager> track;
  // Cameras that clear to the fog's colour (under the sky dome).
  std::vector<engine::Handle<engine::Camera>> cameras;
  // Lamps lit on a night street only (the stage's), at this intensity.
  std::vector<engine::Handle<engine::Light>> nightLamps;
  float nightLampIntensity = 1.6f;

  void LateUpdate() override;
  // The name of the theme whose look shows now; null without player data and a run.
  const std::string* ShownTheme() const;

 private:
  engine::Fresh<std::optional<std::string>> m_Applied;  // the theme applied last (none yet)
};
