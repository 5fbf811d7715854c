// The track's content: the Day theme's zones and templates (straight ones and bends, evenly
// spaced path points, slots with candidates of all four obstacle kinds), the tutorial's
// three lessons, obstacle sizes against the character's box and jump, and a minute of a
// real run on it.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "character/ConsumableDatabase.h"
#include "character/CharacterInputController.h"
#include "content/runner/AlleyTom.h"
#include "content/shapes/PrimitiveMeshes.h"
#include "content/shapes/ShapeBuilder.h"
#include "content/runner/CharacterRig.h"
#include "content/runner/PowerupTemplates.h"
#include "content/runner/RunnerScene.h"
#include "content/track/NightTheme.h"
#include "content/track/ObstacleTemplates.h"
#include "content/track/TrackContent.h"
#include "flow/RegistryLoader.h"
#include "flow/RunSetup.h"
#include "menus/ShopThemeList.h"
#include "platform/app/Application.h"
#include "platform/app/Debug.h"
#include "platform/assets/Addressables.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "progress/PlayerData.h"
#include "support/ScratchFolder.h"
#include "support/TrackFixture.h"
#include "track/AllLaneObstacle.h"
#include "track/Missile.h"
#include "track/Obstacle.h"
#include "track/PatrollingObstacle.h"
#include "track/SimpleBarricade.h"
#include "track/ThemeData.h"
#include "track/ThemeDatabase.h"
#include "track/TrackManager.h"
#include "track/TrackSegment.h"
#include "track/TrackSpawner.h"

using namespace track_test;
using engine::Engine;
using engine::MeshPtr;

namespace {

// Null when the key's object is not a ThemeData, since the cast fails; themes come from
// TrackContent::Register, so call that first.
ThemeData* Theme(const char* key) { return dynamic_cast<ThemeData*>(engine::Addressables::Peek(key)); }

// Looks up the template itself, not an instance, and gives null for an object that is no
// GameObject, so a caller can name the bad key in its own assertion.
TrackSegment* SegmentTemplate(const std::string& key) {
  auto* go = dynamic_cast<GameObject*>(engine::Addressables::Peek(key));
  return go ? go->GetComponent<TrackSegment>() : nullptr;
}

Obstacle* ObstacleTemplate(const std::string& key) {
  auto* go = dynamic_cast<GameObject*>(engine::Addressables::Peek(key));
  return go ? go->GetComponent<Obstacle>() : nullptr;
}

// Height range (bottom, top) of an obstacle template's volume above the road.
std::pair<float, float> Heights(const std::string& key) {
  // The key must name a registered template that carries a BoxCollider: both pointers are used
  // without a check here.
  auto* go = dynamic_cast<GameObject*>(engine::Addressables::Peek(key));
  auto* box = go->GetComponent<engine::BoxCollider>();
  // Half the box's height either side of its centre, in the template's own space: a centre at y
  // 1.0 with a height of 0.5 gives 0.75 to 1.25.
  return {box->center().y - box->size().y * 0.5f, box->center().y + box->size().y * 0.5f};
}

TEST(TrackContentTest, EveryTemplateHasAnEvenlySpacedPathStartingOnItsOrigin) {
  engine::Engine e;
  TrackContent::Register();
  for (const char* key : {TrackContent::kDayThemeKey, NightTheme::kThemeKey, TrackContent::kTutorialThemeKey}) {
    ThemeData* theme = Theme(key);
    ASSERT_NE(theme, nullptr) << key;
    ASSERT_NE(theme->collectiblePrefab.get(), nullptr);
    for (const ThemeZone& zone : theme->zones) {
      ASSERT_FALSE(zone.prefabList.empty());
      for (const auto& ref : zone.prefabList) {
        TrackSegment* seg = SegmentTemplate(ref.key);
        ASSERT_NE(seg, nullptr) << ref.key;
        Transform* path = seg->pathParent.get();
        // The spacing loop below starts at the second point. With a single point lo would stay 1e9
        // and hi 0, and the ratio test would pass without having measured anything.
        ASSERT_GE(path->childCount(), 2) << ref.key;
        EXPECT_NEAR(path->GetChild(0)->localPosition().x, 0.0f, 1e-5f) << ref.key;
        // The last point faces the way the first one does: the track keeps its heading.
        EXPECT_TRUE(SameRotation(path->GetChild(0)->localRotation(),
                                 path->GetChild(path->childCount() - 1)->localRotation(), 1e-4f))
            << ref.key;
        // Start values beyond any real gap, so the first pair of points replaces both.
        float lo = 1e9f, hi = 0.0f;
        for (int i = 1; i < path->childCount(); ++i) {
          const float d = glm::length(path->GetChild(i)->localPosition() - path->GetChild(i - 1)->localPosition());
          lo = std::min(lo, d);
          hi = std::max(hi, d);
        }
        // Sampling is uniform per pair of points, not per unit of length, so uneven gaps would
        // make equal steps of the parameter cover unequal distances. The longest gap may exceed
        // the shortest by less than half a percent: 1.000 and 1.004 pass, 1.000 and 1.006 fail.
        EXPECT_LT(hi / lo, 1.005f) << ref.key;
        // Both ends are excluded: a slot at 0 or 1 would sit on the joint with a neighbouring
        // segment.
        for (float slot : seg->obstaclePositions) {
          EXPECT_GT(slot, 0.0f);
          EXPECT_LT(slot, 1.0f);
        }
        EXPECT_FALSE(seg->possibleObstacles.empty()) << ref.key;
        for (const auto& o : seg->possibleObstacles) {
          Obstacle* obstacle = ObstacleTemplate(o.key);
          ASSERT_NE(obstacle, nullptr) << o.key;
          EXPECT_EQ(obstacle->gameObject()->name(), o.key);  // instantiated under its own name
          EXPECT_EQ(obstacle->gameObject()->layer(), 9);
        }
      }
    }
  }
}

TEST(TrackContentTest, DayHasTwoZonesOfStraightsAndBendsWithAllFourKinds) {
  engine::Engine e;
  TrackContent::Register();
  ThemeData* day = Theme(TrackContent::kDayThemeKey);
  EXPECT_EQ(day->themeName, "Day");
  ASSERT_EQ(day->zones.size(), 2u);
  // Sets, so a template listed in both zones counts once here, while the straight and bend
  // counters below count it once per listing.
  std::set<std::string> templates, kinds;
  int straights = 0, bends = 0;
  for (const ThemeZone& zone : day->zones) {
    for (const auto& ref : zone.prefabList) {
      templates.insert(ref.key);
      TrackSegment* seg = SegmentTemplate(ref.key);
      Transform* path = seg->pathParent.get();
      bool bent = false;
      // One point more than 0.5 to either side makes the path a bend. Measuring from x = 0 works
      // because paths start there, which the test above checks: offsets of 0, 0.2 and 0.6 are a
      // bend, 0 and 0.2 still a straight.
      for (int i = 0; i < path->childCount(); ++i) bent = bent || std::abs(path->GetChild(i)->localPosition().x) > 0.5f;
      (bent ? bends : straights)++;
      for (const auto& o : seg->possibleObstacles) kinds.insert(std::string(ObstacleTemplate(o.key)->className()));
    }
  }
  EXPECT_GE(templates.size(), 4u);
  EXPECT_GT(straights, 0);
  EXPECT_GT(bends, 0);
  // Equality, not inclusion: a missing kind fails, and so does a fifth one, so a new obstacle
  // class in the Day theme has to be added here.
  EXPECT_EQ(kinds, (std::set<std::string>{"SimpleBarricade", "AllLaneObstacle", "PatrollingObstacle", "Missile"}));
  EXPECT_FALSE(day->cloudPrefabs.empty());
  EXPECT_NE(day->skyMesh, nullptr);
}

// The night street is the second theme of the registry, for sale, runnable as the shop
// judges it, built from segments of its own, and dark.
TEST(TrackContentTest, TheNightStreetIsASecondThemeForSale) {
  engine::Engine e;
  TrackContent::Register();
  std::vector<std::string> listed;
  // The callback runs for each theme loaded under the label and writes to the local list by
  // reference, so the list must outlive the operation.
  auto op = engine::Addressables::LoadAssetsAsync<ThemeData>("themeData", [&](ThemeData* t) { listed.push_back(t->themeName); });
  // Loading may need frames to finish; the loop gives it up to three and stops as soon as it is
  // done.
  for (int i = 0; i < 3 && !op.isDone(); ++i) e.Frame(kFrame);
  // Comparing vectors also fixes the order, with Day first, and rules out a theme being listed
  // twice.
  EXPECT_EQ(listed, (std::vector<std::string>{"Day", "Night"})) << "the tutorial is never for sale";
  ThemeData* day = Theme(TrackContent::kDayThemeKey);
  ThemeData* night = Theme(NightTheme::kThemeKey);
  ASSERT_NE(night, nullptr);
  EXPECT_EQ(night->cost, 2500);
  EXPECT_NE(night->themeIcon, nullptr);
  EXPECT_NE(day->themeIcon, nullptr);
  EXPECT_EQ(ShopThemeList::MissingTemplate(*night), "");
  EXPECT_EQ(ShopThemeList::MissingTemplate(*day), "");
  std::set<std::string> dayKeys, nightKeys;
  for (const ThemeZone& z : day->zones)
    for (const auto& r : z.prefabList) dayKeys.insert(r.key);
  for (const ThemeZone& z : night->zones)
    for (const auto& r : z.prefabList) nightKeys.insert(r.key);
  ASSERT_EQ(night->zones.size(), 2u);
  for (const std::string& k : nightKeys) EXPECT_EQ(dayKeys.count(k), 0u) << k;
  // Sums the three colour channels and leaves alpha out, so hue does not matter. A day fog of 0.6,
  // 0.7, 0.8 sums to 2.1, and the night fog would then have to stay below 1.05.
  const auto brightness = [](const engine::Color& c) { return c.r + c.g + c.b; };
  EXPECT_LT(brightness(night->fogColor), 0.5f * brightness(day->fogColor));
}

TEST(TrackContentTest, TheTutorialsZonesTeachLanesThenJumpsThenSlides) {
  engine::Engine e;
  TrackContent::Register();
  ThemeData* tutorial = Theme(TrackContent::kTutorialThemeKey);
  ASSERT_EQ(tutorial->zones.size(), 3u);
  // Union of the obstacle candidates over every segment of one zone. Repeats collapse in the set,
  // so comparing it with a single key proves that no segment of the zone offers anything else.
  auto only = [&](int zone) {
    std::set<std::string> keys;
    for (const auto& ref : tutorial->zones[static_cast<size_t>(zone)].prefabList)
      for (const auto& o : SegmentTemplate(ref.key)->possibleObstacles) keys.insert(o.key);
    return keys;
  };
  EXPECT_EQ(only(0), (std::set<std::string>{ObstacleTemplates::kBarricade}));
  EXPECT_EQ(only(1), (std::set<std::string>{ObstacleTemplates::kHurdle}));
  EXPECT_EQ(only(2), (std::set<std::string>{ObstacleTemplates::kOverhead}));

  // Against the character's box: standing 0.1..1.3 (sliding keeps the bottom, halves the
  // height) and a jump that lifts it by up to jumpHeight.
  const float bottom = CharacterRig::kBoxCenter.y - CharacterRig::kBoxSize.y * 0.5f;
  const float standingTop = bottom + CharacterRig::kBoxSize.y;
  // With the box from 0.1 to 1.3 this is 0.1 + 0.6 = 0.7.
  const float slidingTop = bottom + CharacterRig::kBoxSize.y * 0.5f;
  EXPECT_GT(bottom, 0.0f);  // clear of the ground
  const auto hurdle = Heights(ObstacleTemplates::kHurdle);
  // Tested against 80% of the jump height, not the peak, so the box is clear of the hurdle for a
  // stretch of the jump and not just for an instant.
  EXPECT_LT(hurdle.second, bottom + CharacterRig::kJumpHeight * 0.8f);  // cleared by a jump
  // Half of 0.7 is 0.35, well over the box's bottom at 0.1, which stays the same when sliding; the
  // hurdle's top therefore reaches past the feet in both poses.
  EXPECT_GT(hurdle.second, slidingTop * 0.5f);                         // not by running on
  const auto sign = Heights(ObstacleTemplates::kOverhead);
  // Together with the next check this keeps the sign's lower edge between 0.7 and 1.3: above a
  // sliding character, below the head of a standing one.
  EXPECT_GT(sign.first, slidingTop);   // slid under
  EXPECT_LT(sign.first, standingTop);  // but not run under
  // At the peak of a jump the box's bottom is still lower than the sign's top.
  EXPECT_GT(sign.second, bottom + CharacterRig::kJumpHeight);  // nor jumped over
}

// A minute of a real run on the Day theme with the game's rig and character (invincible,
// so it keeps running without input).
class DayRunTest : public ::testing::Test {
 protected:
  // Declared first, so the engine is built before the other member and destroyed after it, and it
  // outlives everything in the test body.
  engine::Engine e;
  testing_support::ScratchFolder data{"alley-day"};
};

TEST_F(DayRunTest, AMinuteOnTheDayThemeStreamsBothZonesAndAllObstacleKinds) {
  engine::Debug::SetEchoToStderr(false);
  engine::Debug::ClearLines();
  engine::Application::SetPersistentDataPath(data.path());
  TrackContent::Register();
  PowerupTemplates::Register();
  AlleyTom::Register();
  CharacterRig::Parts rig = CharacterRig::Build();
  GameObject* trackObj = GameObject::Create("TrackManager");
  auto* track = trackObj->AddComponent<TrackManager>();
  auto* spawner = trackObj->AddComponent<TrackSpawner>();
  track->characterController = rig.controller;
  spawner->consumableDatabase =
      dynamic_cast<ConsumableDatabase*>(engine::Addressables::Peek(RunnerScene::kConsumableDatabaseKey));
  track->tutorialThemeData = Theme(TrackContent::kTutorialThemeKey);
  track->parallaxRoot = GameObject::Create("Clouds")->transform();
  track->invincible = true;
  trackObj->SetActive(false);
  Host* host = GameObject::Create("Host")->AddComponent<Host>();
  RegistryLoader::CreatePlayerData();
  for (int i = 0; i < 5 && !ThemeDatabase::loaded(); ++i) e.Frame(kFrame);
  track->setTrackSeed(2024);
  host->StartCoroutine(RunSetup::Begin(track));

  std::set<std::string> templates, kinds;
  spawner->newSegmentCreated = [&](TrackSegment* s) { templates.insert(s->gameObject()->name()); };
  for (int i = 0; i < 30 * 75; ++i) {
    e.Frame(kFrame);
    for (const auto& s : track->segments())
      for (int c = 0; c < s->objectRoot->childCount(); ++c)
        if (auto* o = s->objectRoot->GetChild(c)->GetComponent<Obstacle>()) kinds.insert(std::string(o->className()));
  }
  EXPECT_TRUE(track->isMoving());
  EXPECT_GT(track->worldDistance(), 500.0f);
  EXPECT_GE(track->segments().size(), 9u);
  EXPECT_EQ(spawner->spawnedSegments(), TrackSpawner::k_DesiredSegmentCount);
  EXPECT_TRUE(templates.count("AlleyStraight20") || templates.count("AlleyStraight30"));
  EXPECT_TRUE(templates.count("MarketStraight20") || templates.count("MarketStraight30"));
  EXPECT_EQ(kinds.size(), 4u);
  EXPECT_EQ(track->parallaxRootChildren(), 12);
  EXPECT_EQ(engine::Debug::Count(engine::LogLevel::Warning), 0);
  EXPECT_EQ(engine::Debug::Count(engine::LogLevel::Error), 0);
  // The rig follows the path near the origin after the shifts.
  EXPECT_LT(glm::length(rig.controllerObject->transform()->position()), 110.0f);
}

}  // namespace

// The street's fishbones are one combined mesh: every piece lands where a part placed with
// the same values would, its normals turned with it and of unit length.
TEST(TrackContentTest, ACombinedMeshPlacesEachPieceAsAPartWould) {
  Engine e;
  using Piece = ShapeBuilder::Piece;
  // Each piece has its own rotation and a scale that differs between axes, so a normal treated
  // like a plain position would show up in the checks below.
  const std::vector<Piece> pieces = {
      {PrimitiveMeshes::Cube(), {0.2f, 0.5f, -0.1f}, {0.5f, 0.1f, 0.2f}, {0.0f, 0.0f, 35.0f}},
      {PrimitiveMeshes::SmallSphere(), {-0.3f, 0.4f, 0.0f}, {0.2f, 0.2f, 0.12f}, {10.0f, 20.0f, 30.0f}},
  };
  const MeshPtr combined = ShapeBuilder::Combine("Combined", pieces);
  GameObject* root = GameObject::Create("Root");
  // base is where the current piece's vertices begin in the combined mesh. It grows piece by
  // piece, so the test also requires Combine to keep the order of the list.
  size_t base = 0, indices = 0;
  for (const Piece& p : pieces) {
    // The root keeps its default placement, so the part's world positions can be compared directly
    // with the combined mesh's own coordinates.
    const Transform* t = ShapeBuilder::Part(root->transform(), "Part", p.mesh, nullptr, p.position, p.scale, p.euler)->transform();
    for (size_t i = 0; i < p.mesh->vertices().size(); ++i) {
      const Vector3 want = t->TransformPoint(p.mesh->vertices()[i]);
      const Vector3 got = combined->vertices()[base + i];
      ASSERT_LT(glm::length(got - want), 1e-5f) << "vertex " << base + i;
      const Vector3 n = combined->normals()[base + i];
      ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
      // Outward stays outward: the normal points away from the piece's centre.
      ASSERT_GT(glm::dot(n, got - t->position()), 0.0f) << "vertex " << base + i;
    }
    base += p.mesh->vertices().size();
    indices += static_cast<size_t>(p.mesh->indexCount());
  }
  // Exact totals: Combine neither merges equal vertices nor adds any.
  EXPECT_EQ(combined->vertices().size(), base);
  ASSERT_EQ(static_cast<size_t>(combined->indexCount()), indices);
  // The second piece's triangles point at its own vertices.
  const std::vector<uint32_t> tri = combined->triangles();
  const size_t firstOfSecond = static_cast<size_t>(pieces[0].mesh->indexCount());
  // Indices must be shifted by the first piece's vertex count. If that were 24, the second piece's
  // index 0 would have to become 24; left unshifted, it would draw with the first piece's
  // vertices.
  for (size_t i = firstOfSecond; i < tri.size(); ++i) ASSERT_GE(tri[i], pieces[0].mesh->vertices().size());
}
