#include "content/track/NightTheme.h"

// Sections: segments; clouds and the sky; the theme.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/shapes/PrimitiveMeshes.h"
#include "content/shapes/ShapeBuilder.h"
#include "content/shapes/UvSphere.h"
#include "content/track/CloudTemplate.h"
#include "content/track/ObstacleTemplates.h"
#include "content/track/SegmentTemplates.h"
#include "content/track/SkyDome.h"
#include "content/track/StreetBuilder.h"
#include "content/track/ThemeArt.h"
#include "content/track/ThemeLook.h"
#include "content/track/TrackContent.h"
#include "platform/assets/Addressables.h"
#include "platform/core/Transform.h"
#include "track/ThemeData.h"
#include "track/TrackSegment.h"

using namespace engine;

namespace {

// ---- segments ----

// The street's lamps and lanterns come with its look (StreetBuilder).
void Segment(const SegmentTemplates::Layout& layout) { SegmentTemplates::Register(layout); }

void Segments() {
  using Look = SegmentTemplates::Look;
  const std::vector<std::string> street = {ObstacleTemplates::kBarricade, ObstacleTemplates::kHurdle,
                                           ObstacleTemplates::kOverhead, ObstacleTemplates::kDumpster,
                                           ObstacleTemplates::kBarrel};
  const std::vector<std::string> bend = {ObstacleTemplates::kBarricade, ObstacleTemplates::kHurdle,
                                         ObstacleTemplates::kOverhead};
  Segment({"NightStraight20", 20.0f, 0.0f, {0.3f, 0.8f}, street, Look::Night});
  Segment({"NightStraight30", 30.0f, 0.0f, {0.2f, 0.5333f, 0.8667f}, street, Look::Night});
  Segment({"NightBend20", 20.0f, -3.0f, {0.3f, 0.8f}, bend, Look::Night});
  Segment({"NeonStraight20", 20.0f, 0.0f, {0.3f, 0.8f}, street, Look::NightMarket});
  Segment({"NeonStraight30", 30.0f, 0.0f, {0.2f, 0.5333f, 0.8667f}, street, Look::NightMarket});
  Segment({"NeonBend30", 30.0f, 4.0f, {0.2f, 0.5333f, 0.8667f}, bend, Look::NightMarket});
}

// ---- clouds and the sky ----

// Dark grey-blue puffs, flatter and wider apart than the day's.
const CloudTemplate::Look kNightCloud{{0.2f, 0.22f, 0.32f}, 1.7f, 2.4f, 0.5f, 5, 0.15f, 0.6f};

}  // namespace

// ---- the theme ----

void NightTheme::Register(GameObject* fishbone, GameObject* premium) {
  Segments();
  auto night = std::make_unique<ThemeData>(kThemeKey);
  night->themeName = kThemeName;
  night->cost = kCost;
  night->premiumCost = kPremiumCost;
  night->themeIcon = ThemeArt::Night();
  night->zones.push_back(TrackContent::Zone(400, {"NightStraight20", "NightStraight30", "NightBend20"}));
  night->zones.push_back(TrackContent::Zone(400, {"NeonStraight20", "NeonStraight30", "NeonBend30"}));
  night->collectiblePrefab = fishbone;
  night->premiumCollectible = premium;
  night->cloudPrefabs = {CloudTemplate::Register("NightCloud", 4, kNightCloud)};
  night->cloudMinimumDistance = {0.0f, 18.0f, 16.0f};
  night->cloudSpread = {36.0f, 5.0f, 10.0f};
  night->cloudNumber = 6;
  night->fogColor = {0.12f, 0.14f, 0.3f, 1.0f};
  night->skyMesh = SkyDome::Build(ThemeLook::For(kThemeName).zenith, night->fogColor);
  night->UIGroundMesh = StreetBuilder::Stage("NightStage", StreetBuilder::Look::Night, TrackContent::kStageRoadZ);
  Addressables::Register<ThemeData>(kThemeKey, std::move(night), {"themeData"});
}
