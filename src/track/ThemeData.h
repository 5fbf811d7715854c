#pragma once
// A theme: the look and content of a run, authored as a data asset and registered in the
// catalog under the label "themeData". `themeName` is its key everywhere (the registry, the
// player's owned themes, the loadout and shop labels).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/render/Color.h"
#include "platform/render/Mesh.h"
#include "platform/render/Sprite.h"
#include "track/ThemeZone.h"

class ThemeData : public engine::Asset {
 public:
  ThemeData() = default;
  explicit ThemeData(std::string assetName) : engine::Asset(std::move(assetName)) {}

  std::string themeName;
  int32_t cost = 0;         // fishbones
  int32_t premiumCost = 0;  // premium currency
  engine::SpritePtr themeIcon;   // shown in the loadout and the shop; may be null
  std::vector<ThemeZone> zones;  // in the order the track passes through them
  engine::Handle<engine::GameObject> collectiblePrefab;   // the ordinary fishbone template
  engine::Handle<engine::GameObject> premiumCollectible;  // instantiated under its own name
  std::vector<engine::Handle<engine::GameObject>> cloudPrefabs;  // empty: no clouds
  // Cloud placement base: x sideways offset, y height, z gap to the previous cloud.
  engine::Vector3 cloudMinimumDistance{0, 20, 15};
  // Full width of the random spread added to each component of cloudMinimumDistance.
  engine::Vector3 cloudSpread{5, 0, 1};
  int32_t cloudNumber = 10;  // clouds kept in the parallax layer
  engine::MeshPtr skyMesh;       // put on the sky holders of the run and the loadout
  engine::MeshPtr UIGroundMesh;  // the ground shown on the loadout screen
  engine::Color fogColor;        // fog of the run
  // The run's main music (the music player's first layer) on this theme; null: the run
  // state's own. Its tempo and length must match the run's other layers.
  engine::AudioClipPtr gameTheme;
};
