// The collectible line of a segment: a place every 1.5 units in one free lane (moving to the
// next free lane to the right, wrapping, where the lane is blocked), power-ups and premium
// items in a fishbone's place with chances that grow with the time since the last one, the
// line chosen again once the segment's slot obstacles have arrived, and failures.
//
// Most cases run the placement on its own, on a straight segment at the origin along +z with
// the generator seeded, so the start lane is known; the chances and the slot obstacles run
// through a whole run.

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "platform/app/Debug.h"
#include "platform/app/Random.h"
#include "platform/assets/Addressables.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "support/TrackFixture.h"
#include "track/AllLaneObstacle.h"
#include "track/Coin.h"
#include "track/Pooler.h"
#include "track/PowerupCatalog.h"
#include "track/SimpleBarricade.h"
#include "track/ThemeData.h"
#include "track/TrackManager.h"
#include "track/TrackSegment.h"
#include "track/TrackSpawner.h"

using namespace track_test;

namespace {

// Power-up templates for the spawner, with their own spawn switches.
class TestCatalog final : public PowerupCatalog {
 public:
  struct Entry {
    engine::Handle<GameObject> tmpl;
    bool canBeSpawned = true;
  };
  std::vector<Entry> entries;
  int32_t PowerupCount() const override { return static_cast<int32_t>(entries.size()); }
  GameObject* PowerupTemplate(int32_t i) const override { return entries[static_cast<size_t>(i)].tmpl.get(); }
  bool PowerupCanBeSpawned(int32_t i) const override { return entries[static_cast<size_t>(i)].canBeSpawned; }
};

// A template on `layer`, registered in the loader under `name` (its own object name).
GameObject* MakeItem(const std::string& name, int layer, bool premium = false) {
  GameObject* root = GameObject::CreateTemplate(name);
  root->setLayer(layer);
  if (layer == 8) root->AddComponent<Coin>()->isPremium = premium;
  engine::Addressables::RegisterTemplate(name, root);
  return root;
}

// What stands at each place of a straight segment along +z from the origin: 'F' fishbone,
// 'P' power-up, 'G' premium, with its lane (0..2).
struct Placed {
  char kind;
  int lane;
};
std::map<int, Placed> LineOf(const TrackSegment* seg, float laneOffset = 1.0f) {
  std::map<int, Placed> line;
  auto add = [&](const GameObject* g, char kind) {
    if (!g->activeSelf()) return;
    const Vector3 p = g->transform()->position() - seg->transform()->position();
    line[static_cast<int>(std::lround(p.z / 1.5f))] = {kind, static_cast<int>(std::lround(p.x / laneOffset)) + 1};
  };
  for (int i = 0; i < seg->collectibleTransform->childCount(); ++i) add(seg->collectibleTransform->GetChild(i)->gameObject(), 'F');
  for (int i = 0; i < seg->transform()->childCount(); ++i) {
    const GameObject* g = seg->transform()->GetChild(i)->gameObject();
    if (const Coin* c = g->GetComponent<Coin>()) add(g, c->isPremium ? 'G' : 'F');
    if (g->layer() == 10) add(g, 'P');
  }
  return line;
}

// An obstacle-layer box standing in `lane` at place `index` of a straight segment.
GameObject* Blocker(const TrackSegment* seg, int index, int lane, float width = 0.8f) {
  GameObject* b = GameObject::Create("Blocker");
  b->setLayer(9);
  b->transform()->setPosition(seg->transform()->position() + Vector3(static_cast<float>(lane - 1), 0.0f, 1.5f * static_cast<float>(index)));
  b->AddComponent<engine::BoxCollider>(Vector3(0.0f, 0.5f, 0.0f), Vector3(width, 0.8f, 0.3f));
  return b;
}

// The first seed from `from` on whose first draws (the start lane, then the first place's r)
// give `lane` and an r in [lo, hi).
int32_t SeedWith(int lane, float lo, float hi, int32_t from = 1) {
  for (int32_t s = from; s < from + 200000; ++s) {
    engine::Random::InitState(s);
    const int l = engine::Random::Range(0, 3);
    const float r = engine::Random::value();
    if ((lane < 0 || l == lane) && r >= lo && r < hi) return s;
  }
  return -1;
}

class CollectibleLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Debug::SetEchoToStderr(false);
    engine::Debug::ClearLines();
    fishbone = MakeFishboneTemplate();
    Coin::SetCoinPool(std::make_unique<Pooler>(fishbone, 64));
    // Active but without a run: the manager's per-frame step does nothing; its spawner only
    // places lines.
    GameObject* trackObj = GameObject::Create("TrackManager");
    trackObj->AddComponent<TrackManager>();
    spawner = trackObj->AddComponent<TrackSpawner>();
    spawner->consumableDatabase = &catalog;
    host = GameObject::Create("Host")->AddComponent<Host>();
    e.Frame(kFrame);
  }

  TrackSegment* Segment(float length, int points) {
    const std::string name = "Straight" + std::to_string(++m_Templates);
    MakeSegmentTemplate(name, StraightPath(length, points));
    auto* tmpl = static_cast<GameObject*>(engine::Addressables::Peek(name));
    return engine::Instantiate(tmpl)->GetComponent<TrackSegment>();
  }
  // Lays the line of `seg` with the generator seeded: the part before the first wait runs now.
  void Lay(TrackSegment* seg, int32_t seed) {
    engine::Random::InitState(seed);
    host->StartCoroutine(spawner->SpawnCoinAndPowerup(seg));
  }
  // The power-up clock: `seconds` (a multiple of 0.25) added to it.
  void PowerupTime(float seconds) {
    e.Frame(0.25f);
    for (int i = 0; i < static_cast<int>(seconds / 0.25f); ++i) spawner->PowerupSpawnUpdate();
  }

  engine::Engine e;
  GameObject* fishbone = nullptr;
  TestCatalog catalog;
  TrackSpawner* spawner = nullptr;
  Host* host = nullptr;
  int m_Templates = 0;
};

TEST_F(CollectibleLineTest, APlaceEveryOneAndAHalfUnitsInOneLane) {
  struct Case {
    float length;
    int points;
    size_t places;
  };
  for (const Case& c : {Case{30.0f, 13, 20}, Case{1.5f, 2, 1}, Case{10.0f, 5, 7}}) {
    SCOPED_TRACE(c.length);
    TrackSegment* seg = Segment(c.length, c.points);
    Lay(seg, 5);
    const auto line = LineOf(seg);
    ASSERT_EQ(line.size(), c.places);
    EXPECT_EQ(line.begin()->first, 0);
    EXPECT_EQ(line.rbegin()->first, static_cast<int>(c.places) - 1);
    for (const auto& [index, p] : line) {
      EXPECT_EQ(p.kind, 'F');
      EXPECT_EQ(p.lane, line.begin()->second.lane) << index;  // one lane where nothing blocks
    }
  }
}

TEST_F(CollectibleLineTest, TheLineMovesToTheNextFreeLaneRightwardsAndStaysThere) {
  struct Case {
    const char* name;
    int startLane;
    std::vector<std::pair<int, int>> blocked;  // (place, lane)
    std::vector<int> lanes;                    // per place 0..5; -1 nothing there
  };
  const Case cases[] = {
      {"centre blocked at place 2: right, and stays", 1, {{2, 1}}, {1, 1, 2, 2, 2, 2}},
      {"right blocked: wraps to the left", 2, {{1, 2}}, {2, 0, 0, 0, 0, 0}},
      {"own and next blocked: the one after", 0, {{3, 0}, {3, 1}}, {0, 0, 0, 2, 2, 2}},
      {"all three blocked: nothing, the lane kept", 1, {{2, 0}, {2, 1}, {2, 2}}, {1, 1, -1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrackSegment* seg = Segment(9.0f, 7);
    seg->transform()->setPosition({0.0f, 0.0f, 100.0f * static_cast<float>(m_Templates)});
    std::vector<GameObject*> blockers;
    for (auto [place, lane] : c.blocked) blockers.push_back(Blocker(seg, place, lane));
    Lay(seg, SeedWith(c.startLane, 0.0f, 1.0f));
    const auto line = LineOf(seg);
    for (int place = 0; place < 6; ++place) {
      const auto it = line.find(place);
      EXPECT_EQ(it == line.end() ? -1 : it->second.lane, c.lanes[static_cast<size_t>(place)]) << "place " << place;
    }
    for (GameObject* b : blockers) engine::Object::Destroy(b);
    e.Frame(kFrame);
  }
}

TEST_F(CollectibleLineTest, ObstaclesArrivingLaterMoveTheLineWithoutADraw) {
  TrackSegment* seg = Segment(12.0f, 9);
  Lay(seg, SeedWith(1, 0.0f, 1.0f));
  ASSERT_EQ(LineOf(seg).size(), 8u);
  const size_t pooled = Coin::coinPool()->freeCount();
  const engine::Random::State drawn = engine::Random::state();

  // A barricade lands in the line's lane at place 3, a wall across the road at place 6.
  Blocker(seg, 3, 1);
  Blocker(seg, 6, 1, 3.4f);
  e.Frame(kFrame);

  const auto line = LineOf(seg);
  const std::vector<int> lanes = {1, 1, 1, 2, 2, 2, -1, 2};
  for (int place = 0; place < 8; ++place) {
    const auto it = line.find(place);
    EXPECT_EQ(it == line.end() ? -1 : it->second.lane, lanes[static_cast<size_t>(place)]) << "place " << place;
  }
  EXPECT_EQ(Coin::coinPool()->freeCount(), pooled + 1);  // the covered one went back
  const engine::Random::State after = engine::Random::state();
  EXPECT_TRUE(after.x == drawn.x && after.y == drawn.y && after.z == drawn.z && after.w == drawn.w);
}

TEST_F(CollectibleLineTest, ThePowerupChanceIsHalfAThousandthPerWholeSecond) {
  catalog.entries.push_back({MakeItem("Boost", 10)});
  struct Case {
    float seconds;
    float rLo, rHi;
    bool powerup;
  };
  // 100 s give 0.05 (99.75 s count as 99: 0.0495); from 2000 s on every draw is below it.
  // In this order the clock only moves on, or starts again after a power-up is placed.
  const Case cases[] = {{0.0f, 0.0f, 0.001f, false},       {99.75f, 0.0496f, 0.0499f, false},
                        {100.0f, 0.0501f, 0.06f, false},  {100.0f, 0.045f, 0.0499f, true},
                        {100.0f, 0.045f, 0.0499f, true},  {2000.0f, 0.99f, 1.01f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.seconds << " s, r in [" << c.rLo << ", " << c.rHi << ")");
    PowerupTime(c.seconds - spawner->timeSincePowerup());
    ASSERT_FLOAT_EQ(spawner->timeSincePowerup(), c.seconds);
    TrackSegment* seg = Segment(6.0f, 5);
    seg->transform()->setPosition({0.0f, 0.0f, 100.0f * static_cast<float>(m_Templates)});
    const int32_t seed = SeedWith(-1, c.rLo, c.rHi);
    ASSERT_GE(seed, 0);
    Lay(seg, seed);
    for (int i = 0; i < 3; ++i) e.Frame(kFrame);
    const auto line = LineOf(seg);
    ASSERT_EQ(line.size(), 4u);
    EXPECT_EQ(line.at(0).kind, c.powerup ? 'P' : 'F');
    // At most one power-up on a segment: the chance is used up by the first.
    for (int place = 1; place < 4; ++place) EXPECT_EQ(line.at(place).kind, 'F') << place;
    EXPECT_EQ(spawner->timeSincePowerup(), c.powerup ? 0.0f : c.seconds);  // placing one starts it again
  }
}

TEST_F(CollectibleLineTest, AKindThatMayNotBePlacedLosesItsTurn) {
  catalog.entries.push_back({MakeItem("Grounded", 10), false});
  PowerupTime(2000.0f);
  TrackSegment* seg = Segment(6.0f, 5);
  Lay(seg, 3);
  e.Frame(kFrame);
  EXPECT_TRUE(LineOf(seg).empty());  // every place drew a power-up it could not place
  EXPECT_EQ(spawner->timeSincePowerup(), 2000.0f);
}

TEST_F(CollectibleLineTest, AMissingTemplateOrNoPowerupsAtAllIsLoggedAndNothingElseChanges) {
  struct Case {
    const char* name;
    bool withGhost;  // a template the loader does not know, else an empty list
    const char* warning;
  };
  const Case cases[] = {{"missing template", true, "Unable to load consumable Ghost."},
                        {"no power-ups", false, "no power-ups to place"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Debug::ClearLines();
    catalog.entries.clear();
    if (c.withGhost) catalog.entries.push_back({GameObject::CreateTemplate("Ghost")});  // never registered
    PowerupTime(2000.0f - spawner->timeSincePowerup());
    TrackSegment* seg = Segment(6.0f, 5);
    seg->transform()->setPosition({0.0f, 0.0f, 100.0f * static_cast<float>(m_Templates)});
    Lay(seg, 3);
    for (int i = 0; i < 3; ++i) e.Frame(kFrame);
    // With the chance at 1 every place is a power-up's: the missing one ends the line, the
    // empty list leaves each place empty.
    EXPECT_TRUE(LineOf(seg).empty());
    EXPECT_TRUE(engine::Debug::Logged(engine::LogLevel::Warning, c.warning));
  }
}

// ---- through a whole run ----

class CollectibleRunTest : public RunFixture {
 protected:
  void SetUp() override {
    RunFixture::SetUp();
    catalog = std::make_unique<TestCatalog>();
    catalog->entries.push_back({MakeItem("Boost", 10)});
    day->premiumCollectible = MakeItem("Gem", 8, true);
  }
  std::unique_ptr<TestCatalog> catalog;
};

TEST_F(CollectibleRunTest, PowerupsAndPremiumTakeFishbonePlacesAndResetTheirClocks) {
  MakeSegmentTemplate("Long", StraightPath(12.0f, 9));
  day->zones.push_back({1000, {engine::AssetReference("Long")}});
  Build();
  spawner->consumableDatabase = catalog.get();
  // Both clocks: 2000 s for the power-up, 20000 s for the premium item (chance 1 each).
  e.Frame(0.25f);
  for (int i = 0; i < 80000; ++i) spawner->PowerupSpawnUpdate();
  ASSERT_FLOAT_EQ(spawner->timeSinceLastPremium(), 20000.0f);
  StartRun(false, 11);
  Frames(4);
  const auto& segs = track->segments();
  ASSERT_GE(segs.size(), 4u);
  EXPECT_TRUE(LineOf(segs[0].get()).empty());  // the safe segments
  EXPECT_TRUE(LineOf(segs[1].get()).empty());
  int powerups = 0, premium = 0;
  std::string first;
  for (size_t i = 2; i < segs.size(); ++i)
    for (const auto& [place, p] : LineOf(segs[i].get())) {
      powerups += p.kind == 'P';
      premium += p.kind == 'G';
      if (i == 2 && place < 3) first += p.kind;
    }
  // The first place of the first segment with a line takes the power-up, the next the
  // premium item. Each segment keeps the chances it started with: while the power-up loads,
  // the next segment is laid with the power-up clock at 0 and the premium one still high, so
  // it takes the other premium item; then both clocks have started again for the rest.
  EXPECT_EQ(first, "PGF");
  EXPECT_EQ(LineOf(segs[3].get()).at(0).kind, 'G');
  EXPECT_EQ(powerups, 1);
  EXPECT_EQ(premium, 2);
  EXPECT_EQ(spawner->timeSincePowerup(), 0.0f);
  EXPECT_EQ(spawner->timeSinceLastPremium(), 0.0f);
}

TEST_F(CollectibleRunTest, NoFishboneIsLeftInsideAnObstacleOnceTheSlotsHaveArrived) {
  // Slots with barricades (one or two lanes) and walls across the road, loaded a few frames
  // after the line was laid.
  MakeObstacleTemplate<SimpleBarricade>("Barrier")->gameObject()->AddComponent<engine::BoxCollider>(
      Vector3(0.0f, 0.5f, 0.0f), Vector3(0.9f, 1.0f, 0.3f));
  MakeObstacleTemplate<AllLaneObstacle>("Wall")->gameObject()->AddComponent<engine::BoxCollider>(
      Vector3(0.0f, 0.3f, 0.0f), Vector3(3.4f, 0.6f, 0.3f));
  MakeSegmentTemplate("Slots", StraightPath(30.0f, 13), {0.2f, 0.5f, 0.8f}, {"Barrier", "Barrier", "Wall"});
  MakeSegmentTemplate("Slots2", StraightPath(30.0f, 13), {0.3f, 0.7f}, {"Barrier"});
  day->zones.push_back({100000, {engine::AssetReference("Slots"), engine::AssetReference("Slots2")}});
  Build();
  engine::Addressables::SetDelay("Barrier", 3);
  engine::Addressables::SetDelay("Wall", 2);
  StartRun(false, 5);
  Frames(12);
  int fishbones = 0, obstacles = 0;
  engine::Collider* hit[4];
  for (const auto& s : track->segments()) {
    obstacles += s->objectRoot->childCount() - 1;
    for (int i = 0; i < s->collectibleTransform->childCount(); ++i) {
      const Vector3 p = s->collectibleTransform->GetChild(i)->position();
      ++fishbones;
      EXPECT_EQ(engine::Physics::OverlapSphereNonAlloc(p, TrackSpawner::k_LaneTestRadius, hit, 1 << 9), 0)
          << "a fishbone at " << p.x << ", " << p.z;
    }
  }
  EXPECT_GT(obstacles, 10);
  EXPECT_GT(fishbones, 100);
}

TEST_F(CollectibleRunTest, ItemsStillLoadingWhenTheWorldShiftsBackLandOnTheirSegments) {
  // Every segment gets a barricade in its slot and, with both clocks held high, a power-up
  // and a premium item; each of their requests takes 2 s, so the world shifts back to the
  // origin (every 100 units) while some are on their way.
  MakeObstacleTemplate<SimpleBarricade>("Barrier");
  MakeSegmentTemplate("Slot", StraightPath(12.0f, 9), {0.5f}, {"Barrier"});
  MakeSegmentTemplate("Slot2", StraightPath(12.0f, 9), {0.5f}, {"Barrier"});
  day->zones.push_back({100000, {engine::AssetReference("Slot"), engine::AssetReference("Slot2")}});
  Build();
  spawner->consumableDatabase = catalog.get();
  for (const char* key : {"Barrier", "Boost", "Gem"}) engine::Addressables::SetDelay(key, 60);
  StartRun(false, 3);
  RunUntilMoving();
  int shiftsWhileLoading = 0;
  for (int frame = 0; frame < 30 * 45; ++frame) {
    spawner->setCarryOver({2000.0f, 20000.0f, spawner->carryOver().previousSegment});
    const Vector3 before = rig->transform()->position();
    const bool loading = engine::Addressables::pendingCount() > 0;
    e.Frame(kFrame);
    if (loading && glm::length(rig->transform()->position() - before) > 50.0f) ++shiftsWhileLoading;
  }
  engine::Addressables::ClearControls();
  Frames(130);  // whatever was asked for has arrived
  ASSERT_GE(shiftsWhileLoading, 2);

  // Each item relative to its segment (straight along +z, whether mirrored or not): the
  // barricade on its slot halfway, the line's items on their places in a lane.
  int barriers = 0, lineItems = 0;
  for (const auto& h : track->segments()) {
    const TrackSegment* seg = h.get();
    auto check = [&](const GameObject* g, float along) {
      const Vector3 rel = g->transform()->position() - seg->transform()->position();
      EXPECT_NEAR(rel.y, 0.0f, 1e-3f) << g->name();
      EXPECT_LE(std::abs(rel.x), track->laneOffset + 1e-3f) << g->name() << " at x " << rel.x;
      if (along >= 0.0f) {
        EXPECT_NEAR(rel.z, along, 1e-3f) << g->name();
      } else {
        const float place = rel.z / TrackSpawner::k_CollectibleSpacing;
        EXPECT_NEAR(place, std::round(place), 1e-3f) << g->name() << " at z " << rel.z;
        EXPECT_TRUE(rel.z > -1e-3f && rel.z < seg->worldLength()) << g->name() << " at z " << rel.z;
      }
    };
    for (int i = 0; i < seg->objectRoot->childCount(); ++i) {
      const GameObject* g = seg->objectRoot->GetChild(i)->gameObject();
      if (g->name() != "Barrier") continue;
      ++barriers;
      check(g, 6.0f);
    }
    for (int i = 0; i < seg->transform()->childCount(); ++i) {
      const GameObject* g = seg->transform()->GetChild(i)->gameObject();
      if (g->name() != "Boost" && g->name() != "Gem") continue;
      ++lineItems;
      check(g, -1.0f);
    }
  }
  EXPECT_GT(barriers, 4);
  EXPECT_GT(lineItems, 8);
}

TEST_F(CollectibleRunTest, TutorialSegmentsGetNoCollectibles) {
  Build();
  spawner->consumableDatabase = catalog.get();
  StartRun(true);
  Frames(5);
  for (const auto& s : track->segments()) EXPECT_TRUE(LineOf(s.get()).empty());
}

}  // namespace
