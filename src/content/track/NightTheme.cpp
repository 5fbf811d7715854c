#include "content/track/NightTheme.h"

// Sections: street lamps and lanterns; segments; clouds and the sky; the theme.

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
#include "content/track/ThemeArt.h"
#include "content/track/TrackContent.h"
#include "platform/assets/Addressables.h"
#include "platform/core/Transform.h"
#include "track/ThemeData.h"
#include "track/TrackSegment.h"

using namespace engine;

namespace {

constexpr float kLampSpacing = 7.5f;  // world units along the path between lamps (or lantern strings)
// Lanterns hang well above the camera, which rides about 3 units over the road.
constexpr float kLanternHeight = 4.6f;

// The path's points of a registered segment template, in its own space.
struct PathPoint {
  Vector3 position;
  Vector3 right;
};
std::vector<PathPoint> PathOf(GameObject* segment) {
  std::vector<PathPoint> out;
  TrackSegment* s = segment ? segment->GetComponent<TrackSegment>() : nullptr;
  Transform* path = s ? s->pathParent.get() : nullptr;
  if (!path) return out;
  for (int i = 0; i < path->childCount(); ++i) {
    Transform* p = path->GetChild(i);
    out.push_back({p->localPosition(), p->localRotation() * math::Right()});
  }
  return out;
}

// ---- street lamps and lanterns ----

void Lamp(Transform* parent, const Vector3& at, const Vector3& right, float side) {
  const float yaw = std::atan2(right.z, -right.x) * 180.0f / 3.14159265f;  // the arm reaches over the road
  const Vector3 base = at + right * (side * (SegmentTemplates::kRoadWidth * 0.5f + 0.55f));
  const auto cube = PrimitiveMeshes::Cube();
  ShapeBuilder::Part(parent, "LampPost", cube, ShapeBuilder::Lit({0.12f, 0.13f, 0.16f}), base + Vector3(0, 1.7f, 0),
                     {0.12f, 3.4f, 0.12f});
  ShapeBuilder::Part(parent, "LampArm", cube, ShapeBuilder::Lit({0.12f, 0.13f, 0.16f}),
                     base - right * (side * 0.35f) + Vector3(0, 3.35f, 0), {0.7f, 0.08f, 0.08f}, {0.0f, yaw, 0.0f});
  const Vector3 head = base - right * (side * 0.7f);
  ShapeBuilder::Part(parent, "LampHead", PrimitiveMeshes::Sphere(), ShapeBuilder::Unlit({1.0f, 0.86f, 0.55f}),
                     head + Vector3(0, 3.2f, 0), Vector3(0.38f));
  ShapeBuilder::Part(parent, "LampPool", PrimitiveMeshes::Disc(), ShapeBuilder::Transparent({1.0f, 0.86f, 0.52f, 0.22f}),
                     head + Vector3(0, 0.012f, 0), {3.0f, 1.0f, 3.0f});
}

void Lanterns(Transform* parent, const Vector3& at, const Vector3& right, int index) {
  const float yaw = std::atan2(right.z, -right.x) * 180.0f / 3.14159265f;
  const float span = SegmentTemplates::kRoadWidth + 3.0f;
  ShapeBuilder::Part(parent, "Wire", PrimitiveMeshes::Cube(), ShapeBuilder::Unlit({0.08f, 0.08f, 0.1f}),
                     at + Vector3(0, kLanternHeight + 0.2f, 0), {span, 0.02f, 0.02f}, {0.0f, yaw, 0.0f});
  const Color colours[] = {{1.0f, 0.3f, 0.6f}, {0.3f, 0.9f, 1.0f}, {1.0f, 0.75f, 0.3f}, {0.6f, 1.0f, 0.4f}};
  for (int k = 0; k < 4; ++k) {
    const float x = (static_cast<float>(k) - 1.5f) * span / 4.0f;
    const float sag = 0.25f * (1.0f - (x * x) / (span * span * 0.25f));
    ShapeBuilder::Part(parent, "Lantern", PrimitiveMeshes::Sphere(), ShapeBuilder::Unlit(colours[(k + index) % 4]),
                       at + right * x + Vector3(0, kLanternHeight - sag, 0), {0.32f, 0.4f, 0.32f});
  }
}

// ---- segments ----

void Segment(const SegmentTemplates::Layout& layout) {
  SegmentTemplates::Register(layout);
  GameObject* segment = dynamic_cast<GameObject*>(Addressables::Peek(layout.name));
  const std::vector<PathPoint> path = PathOf(segment);
  if (path.size() < 2) return;
  GameObject* lights = GameObject::Create("Lights", segment->transform());
  const bool market = layout.look == SegmentTemplates::Look::NightMarket;
  // Points are kPointSpacing apart: every third one carries a lamp (sides taking turns) or a
  // string of lanterns; the first and last are left to the neighbours.
  const int every = std::max(1, static_cast<int>(std::lround(kLampSpacing / SegmentTemplates::kPointSpacing)));
  for (size_t i = 1; i + 1 < path.size(); i += static_cast<size_t>(every)) {
    const int n = static_cast<int>(i) / every;
    if (market)
      Lanterns(lights->transform(), path[i].position, path[i].right, n);
    else
      Lamp(lights->transform(), path[i].position, path[i].right, n % 2 ? 1.0f : -1.0f);
  }
}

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

// A dome around the whole run, deep blue at the top and a little lighter at the horizon.
// In a run it lies far in the fog and takes the fog's colour; on a screen without fog it
// shows its own colours. Drawn from inside: the sky holder's material draws both faces.
MeshPtr NightSky() {
  constexpr float kRadius = 320.0f;
  MeshPtr dome = UvSphere::Build(24, 12, Vector3(kRadius));
  std::vector<Color> colours;
  colours.reserve(dome->vertices().size());
  for (const Vector3& v : dome->vertices()) {
    const float up = std::clamp(v.y / kRadius, 0.0f, 1.0f);
    colours.push_back({0.1f - 0.06f * up, 0.12f - 0.07f * up, 0.26f - 0.12f * up, 1.0f});
  }
  dome->setColors(colours);
  return dome;
}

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
  night->skyMesh = NightSky();
  night->UIGroundMesh = PrimitiveMeshes::Quad();
  night->fogColor = {0.05f, 0.07f, 0.16f, 1.0f};
  Addressables::Register<ThemeData>(kThemeKey, std::move(night), {"themeData"});
}
