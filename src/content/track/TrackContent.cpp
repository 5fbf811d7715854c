#include "content/track/TrackContent.h"

// Sections: collectibles and clouds; segments; themes.

#include <cmath>
#include <memory>
#include <vector>

#include "content/shapes/PrimitiveMeshes.h"
#include "content/shapes/ShapeBuilder.h"
#include "content/track/CloudTemplate.h"
#include "content/track/ObstacleTemplates.h"
#include "content/track/NightTheme.h"
#include "content/track/SegmentTemplates.h"
#include "content/track/SkyDome.h"
#include "content/track/StreetBuilder.h"
#include "content/track/ThemeArt.h"
#include "content/track/ThemeLook.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/assets/Addressables.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/MeshRenderer.h"
#include "track/Coin.h"
#include "track/ThemeData.h"

using namespace engine;

namespace {

constexpr int kCollectibleLayer = 8;

// ---- collectibles and clouds ----

GameObject* Collectible(const char* name, bool premium) {
  GameObject* root = GameObject::CreateTemplate(name);
  root->setLayer(kCollectibleLayer);
  auto* box = root->AddComponent<BoxCollider>(Vector3(0.0f, 0.5f, 0.0f), Vector3(0.6f, 0.6f, 0.6f));
  box->setIsTrigger(true);
  root->AddComponent<Coin>()->isPremium = premium;
  const auto cube = PrimitiveMeshes::Cube();
  if (premium) {
    // A cyan gem (a diamond seen from the front) over a glowing disc, turning slowly: the
    // premium sign of the run screen.
    const Color cyan{0.35f, 0.85f, 1.0f};
    ShapeBuilder::Part(root->transform(), "Glow", PrimitiveMeshes::Disc(), ShapeBuilder::Transparent({cyan.r, cyan.g, cyan.b, 0.4f}),
                       {0.0f, 0.02f, 0.0f}, {0.8f, 1.0f, 0.8f});
    Transform* spin = ShapeBuilder::Pivot(root->transform(), "Spin", {0.0f, 0.5f, 0.0f})->transform();
    ShapeBuilder::Part(spin, "Gem", cube, ShapeBuilder::Inked(cyan), {0.0f, 0.0f, 0.0f}, {0.34f, 0.34f, 0.18f}, {0.0f, 0.0f, 45.0f});
    ShapeBuilder::Part(spin, "Shine", cube, ShapeBuilder::Unlit({0.9f, 1.0f, 1.0f}), {-0.05f, 0.07f, -0.095f},
                       {0.08f, 0.08f, 0.01f}, {0.0f, 0.0f, 45.0f});
    auto clip = std::make_shared<AnimationClip>("Spin");
    clip->SetCurve("Spin", AnimatedProperty::LocalEulerY, AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 360.0f));
    clip->setLooping(true);
    auto* player = root->AddComponent<Animation>();
    player->clip = clip;
    player->playAutomatically = true;
  } else {
    // A fish skeleton across the lane, facing the character: spine, four ribs, head, tail.
    // Bold enough to read as a fishbone on a phone from two segments away.
    // The bones are one mesh (the street shows a hundred and more fishbones at a time: one
    // instance each instead of eight), the eye its own in a dark unlit material.
    static const MeshPtr bones = [cube] {
      using Piece = ShapeBuilder::Piece;
      std::vector<Piece> pieces = {{cube, {0.0f, 0.5f, 0.0f}, {0.56f, 0.07f, 0.07f}}};
      for (float x : {-0.15f, -0.05f, 0.05f, 0.15f})
        pieces.push_back({cube, {x, 0.5f, 0.0f}, {0.055f, 0.32f - std::fabs(x) * 0.5f, 0.05f}});
      pieces.push_back({PrimitiveMeshes::SmallSphere(), {0.32f, 0.5f, 0.0f}, {0.2f, 0.2f, 0.12f}});
      for (float side : {-1.0f, 1.0f})
        pieces.push_back({cube, {-0.33f, 0.5f + side * 0.07f, 0.0f}, {0.06f, 0.18f, 0.05f}, {0.0f, 0.0f, side * 35.0f}});
      return ShapeBuilder::Combine("Fishbone Bones", pieces);
    }();
    GameObject* b = ShapeBuilder::Part(root->transform(), "Bones", bones, ShapeBuilder::Lit({0.96f, 0.94f, 0.86f}),
                                       Vector3(0.0f), Vector3(1.0f));
    // A hundred fishbones in the sun's box would double the shadow pass for shadows a few
    // pixels wide; the premium and power-ups, few and larger, cast theirs.
    b->GetComponent<MeshRenderer>()->castShadows = false;
    ShapeBuilder::Part(root->transform(), "Eye", PrimitiveMeshes::Bead(), ShapeBuilder::Unlit({0.15f, 0.15f, 0.18f}),
                       {0.35f, 0.53f, -0.06f}, Vector3(0.05f));
  }
  Addressables::RegisterTemplate(name, root);
  return root;
}

// White puffs, a little flatter than they are wide.
const CloudTemplate::Look kDayCloud{{0.97f, 0.98f, 1.0f}, 1.6f, 2.2f, 0.6f, 7, 0.2f, 0.7f};

// ---- segments ----

void Segments() {
  using Look = SegmentTemplates::Look;
  const std::vector<std::string> alley = {ObstacleTemplates::kBarricade, ObstacleTemplates::kHurdle,
                                          ObstacleTemplates::kOverhead, ObstacleTemplates::kDumpster,
                                          ObstacleTemplates::kBarrel};
  const std::vector<std::string> bend = {ObstacleTemplates::kBarricade, ObstacleTemplates::kHurdle,
                                         ObstacleTemplates::kOverhead};
  SegmentTemplates::Register({"AlleyStraight20", 20.0f, 0.0f, {0.3f, 0.8f}, alley, Look::Alley});
  SegmentTemplates::Register({"AlleyStraight30", 30.0f, 0.0f, {0.2f, 0.5333f, 0.8667f}, alley, Look::Alley});
  SegmentTemplates::Register({"AlleyBend20", 20.0f, 3.0f, {0.3f, 0.8f}, bend, Look::Alley});
  SegmentTemplates::Register({"MarketStraight20", 20.0f, 0.0f, {0.3f, 0.8f}, alley, Look::Market});
  SegmentTemplates::Register({"MarketStraight30", 30.0f, 0.0f, {0.2f, 0.5333f, 0.8667f}, alley, Look::Market});
  SegmentTemplates::Register({"MarketBend30", 30.0f, 4.0f, {0.2f, 0.5333f, 0.8667f}, bend, Look::Market});

  SegmentTemplates::Register({"TutorialLanes", 30.0f, 0.0f, {0.3f, 0.7f}, {ObstacleTemplates::kBarricade}, Look::Tutorial});
  // A lesson's prompt comes a tenth of a segment before its obstacle, and the move it asks
  // for starts there: a jump or a slide (3 units at the tutorial's speed) must then pass
  // the obstacle, so those lessons run on segments of 20 (the prompt 2 units before).
  SegmentTemplates::Register({"TutorialJumps", 20.0f, 0.0f, {0.3f, 0.7f}, {ObstacleTemplates::kHurdle}, Look::Tutorial});
  SegmentTemplates::Register({"TutorialSlides", 20.0f, 0.0f, {0.3f, 0.7f}, {ObstacleTemplates::kOverhead}, Look::Tutorial});
}

}  // namespace

// ---- themes ----

ThemeZone TrackContent::Zone(int32_t length, std::initializer_list<const char*> templates) {
  ThemeZone z;
  z.length = length;
  for (const char* t : templates) z.prefabList.emplace_back(t);
  return z;
}

void TrackContent::Register() {
  LayerMask::SetLayerName(SegmentTemplates::kRoadLayer, "Road");
  ObstacleTemplates::Register();
  Segments();
  GameObject* fishbone = Collectible(kFishbone, false);
  GameObject* premium = Collectible(kPremium, true);
  GameObject* cloudSmall = CloudTemplate::Register("CloudSmall", 3, kDayCloud);
  GameObject* cloudLong = CloudTemplate::Register("CloudLong", 5, kDayCloud);

  auto day = std::make_unique<ThemeData>(kDayThemeKey);
  day->themeName = kDayTheme;
  day->themeIcon = ThemeArt::Day();
  day->zones.push_back(Zone(400, {"AlleyStraight20", "AlleyStraight30", "AlleyBend20"}));
  day->zones.push_back(Zone(400, {"MarketStraight20", "MarketStraight30", "MarketBend30"}));
  day->collectiblePrefab = fishbone;
  day->premiumCollectible = premium;
  day->cloudPrefabs = {cloudSmall, cloudLong};
  day->cloudMinimumDistance = {0.0f, 16.0f, 12.0f};
  day->cloudSpread = {36.0f, 6.0f, 8.0f};
  day->cloudNumber = 12;
  day->fogColor = {0.78f, 0.86f, 0.93f, 1.0f};
  day->skyMesh = SkyDome::Build(ThemeLook::For(kDayTheme).zenith, day->fogColor);
  const MeshPtr dayStage = StreetBuilder::Stage("DayStage", StreetBuilder::Look::Alley, kStageRoadZ);
  day->UIGroundMesh = dayStage;
  Addressables::Register<ThemeData>(kDayThemeKey, std::move(day), {"themeData"});
  NightTheme::Register(fishbone, premium);  // after the day: the shop lists themes in this order

  // Not labelled: the tutorial is never listed among the themes to pick or buy.
  auto tutorial = std::make_unique<ThemeData>(kTutorialThemeKey);
  tutorial->themeName = kTutorialTheme;
  tutorial->zones.push_back(Zone(1000, {"TutorialLanes"}));
  tutorial->zones.push_back(Zone(1000, {"TutorialJumps"}));
  tutorial->zones.push_back(Zone(1000, {"TutorialSlides"}));
  tutorial->collectiblePrefab = fishbone;
  tutorial->premiumCollectible = premium;
  tutorial->cloudPrefabs = {cloudSmall};
  tutorial->cloudMinimumDistance = {0.0f, 16.0f, 12.0f};
  tutorial->cloudSpread = {30.0f, 4.0f, 8.0f};
  tutorial->cloudNumber = 8;
  tutorial->fogColor = {0.8f, 0.87f, 0.93f, 1.0f};
  tutorial->skyMesh = SkyDome::Build(ThemeLook::For(kTutorialTheme).zenith, tutorial->fogColor);
  tutorial->UIGroundMesh = dayStage;
  Addressables::Register<ThemeData>(kTutorialThemeKey, std::move(tutorial));
}
