// Spawning segments: joining (first at the manager's placement, then end to start, in the
// order loads complete), mirroring, template choice, zones, safe segments, obstacle slots,
// and failures.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "flow/RunSetup.h"
#include "platform/app/Debug.h"
#include "platform/assets/Addressables.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "support/TrackFixture.h"
#include "track/AllLaneObstacle.h"
#include "track/Obstacle.h"
#include "track/ThemeData.h"
#include "track/TrackManager.h"
#include "track/TrackSegment.h"
#include "track/TrackSpawner.h"

using namespace track_test;

namespace {

class SegmentSpawnTest : public RunFixture {
 protected:
  // Instances under a segment's objectRoot, "Collectibles" left out.
  static std::vector<GameObject*> Obstacles(const TrackSegment* seg) {
    std::vector<GameObject*> out;
    for (int i = 0; i < seg->objectRoot->childCount(); ++i) {
      GameObject* g = seg->objectRoot->GetChild(i)->gameObject();
      if (g->name() != "Collectibles") out.push_back(g);
    }
    return out;
  }
};

// A bend that turns 30 degrees to the right over 10 units, its first point on x = 0.
std::vector<Vector3> BendPath() {
  std::vector<Vector3> pts;
  // Radius is arc length divided by angle: 10 / (pi / 6) is about 19.1.
  const float radius = 10.0f / (engine::math::kPi / 6.0f);
  for (int i = 0; i <= 4; ++i) {
    const float a = (engine::math::kPi / 6.0f) * static_cast<float>(i) / 4.0f;
    // The arc starts at the origin heading along z. At 30 degrees it ends near x = 2.56, z = 9.55.
    pts.emplace_back(radius * (1.0f - std::cos(a)), 0.0f, radius * std::sin(a));
  }
  return pts;
}

// The heading along that bend, per point, in degrees.
std::vector<float> BendYaws() { return {0.0f, 7.5f, 15.0f, 22.5f, 30.0f}; }

TEST_F(SegmentSpawnTest, FirstSegmentJoinsAtTheManagerAndEachNextAtItsPredecessorsEnd) {
  MakeSegmentTemplate("Bend", BendPath(), {}, {}, BendYaws());
  MakeSegmentTemplate("Straight", StraightPath(10.0f));
  day->zones.push_back({1000, {engine::AssetReference("Bend"), engine::AssetReference("Straight")}});
  Build();
  // Moved and turned before the run starts, so the first segment has to take up both the position
  // and the heading.
  track->transform()->setPosition({3, 0, 7});
  track->transform()->setRotation(engine::math::Euler(0, 90, 0));
  StartRun();
  Frames(5);
  const auto& segs = track->segments();
  ASSERT_EQ(segs.size(), 10u);
  EXPECT_TRUE(Near(SampleAt(segs[0].get(), 0.0f), {3, 0, 7}));
  EXPECT_TRUE(SameRotation(RotationAt(segs[0].get(), 0.0f), engine::math::Euler(0, 90, 0)));
  // Only bends are counted, because a mirrored straight has the same path as a plain one and would
  // prove nothing about the joint.
  int mirroredBends = 0;
  for (size_t i = 1; i < segs.size(); ++i) {
    // Both position and heading are compared, so a gap and a kink at a joint are each caught.
    EXPECT_TRUE(Near(SampleAt(segs[i].get(), 0.0f), SampleAt(segs[i - 1].get(), 1.0f), 2e-3f)) << i;
    EXPECT_TRUE(SameRotation(RotationAt(segs[i].get(), 0.0f), RotationAt(segs[i - 1].get(), 1.0f), 1e-3f)) << i;
    if (segs[i]->gameObject()->name() == "Bend" && segs[i]->transform()->localScale().x < 0) ++mirroredBends;
  }
  EXPECT_GT(mirroredBends, 0);  // the joint holds after mirrored bends too
  for (const auto& s : segs) EXPECT_EQ(s->manager.get(), track);
}

TEST_F(SegmentSpawnTest, SegmentsJoinInTheOrderTheirLoadsComplete) {
  MakeSegmentTemplate("Fast", StraightPath(10.0f));
  MakeSegmentTemplate("Slow", StraightPath(20.0f));
  day->zones.push_back({1000, {engine::AssetReference("Fast"), engine::AssetReference("Slow")}});
  Build();
  // Set before the run starts, so it holds for the first batch of requests too.
  engine::Addressables::SetDelay("Slow", 3);
  StartRun();
  // Longer than the delay of three, so the slow loads have arrived as well.
  Frames(6);
  // With two templates the requests alternate; the fast loads all arrive first.
  const std::vector<std::string> expected = {"Fast", "Fast", "Fast", "Fast", "Fast",
                                             "Slow", "Slow", "Slow", "Slow", "Slow"};
  EXPECT_EQ(SegmentNames(), expected);
  const auto& segs = track->segments();
  // The lengths differ, 10 and 20, so the joints match only if each segment is placed against the
  // one that really arrived before it, not the one requested before it.
  for (size_t i = 1; i < segs.size(); ++i)
    EXPECT_TRUE(Near(SampleAt(segs[i].get(), 0.0f), SampleAt(segs[i - 1].get(), 1.0f))) << i;
}

TEST_F(SegmentSpawnTest, TwoRequestsInARowNeverUseTheSameTemplate) {
  MakeSegmentTemplate("A", StraightPath(10.0f));
  MakeSegmentTemplate("B", StraightPath(10.0f));
  MakeSegmentTemplate("C", StraightPath(10.0f));
  day->zones.push_back({1000, {engine::AssetReference("A"), engine::AssetReference("B"), engine::AssetReference("C")}});
  Build();
  std::vector<std::string> created;
  spawner->newSegmentCreated = [&](TrackSegment* s) { created.push_back(s->gameObject()->name()); };
  StartRun();
  RunUntilMoving();
  Frames(30 * 20);
  ASSERT_GT(created.size(), 20u);
  std::set<std::string> used(created.begin(), created.end());
  EXPECT_EQ(used.size(), 3u);
  for (size_t i = 1; i < created.size(); ++i) EXPECT_NE(created[i], created[i - 1]) << i;
}

// With a single template the rule against repeats has to give way, or no request could be
// answered.
TEST_F(SegmentSpawnTest, AZoneWithOneTemplateAlwaysGivesIt) {
  MakeSegmentTemplate("Only", StraightPath(10.0f));
  day->zones.push_back({1000, {engine::AssetReference("Only")}});
  Build();
  StartRun();
  Frames(3);
  EXPECT_EQ(SegmentNames(), std::vector<std::string>(10, "Only"));
}

TEST_F(SegmentSpawnTest, ZonesChangeWhenASegmentIsRequestedPastTheZoneLength) {
  AddTwinZone(day, 30, "A1", "A2", StraightPath(10.0f));
  AddTwinZone(day, 60, "B1", "B2", StraightPath(10.0f));
  Build();
  std::vector<char> created;
  spawner->newSegmentCreated = [&](TrackSegment* s) { created.push_back(s->gameObject()->name()[0]); };
  StartRun();
  RunUntilMoving();

  std::vector<int> zones = {0};
  for (int frame = 0; frame < 30 * 40; ++frame) {
    const int zone = track->currentZone();
    const float zoneDistance = track->currentZoneDistance();
    e.Frame(kFrame);
    if (track->currentZone() == zone) continue;
    // Changed at a request made after the zone's length was passed; it restarts at 0.
    EXPECT_GT(zoneDistance + track->speed() * kFrame, zone == 0 ? 30.0f : 60.0f);
    EXPECT_LT(track->currentZoneDistance(), 0.5f);
    zones.push_back(track->currentZone());
  }
  ASSERT_GE(zones.size(), 4u);
  EXPECT_EQ(zones[1], 1);
  EXPECT_EQ(zones[2], 0);  // after the last zone, back to the first
  EXPECT_EQ(zones[3], 1);
  // The templates follow in blocks: zone 0's, then zone 1's, then zone 0's again.
  ASSERT_FALSE(created.empty());
  EXPECT_EQ(created.front(), 'A');
  int blocks = 1;
  for (size_t i = 1; i < created.size(); ++i) blocks += created[i] != created[i - 1];
  EXPECT_EQ(blocks, static_cast<int>(zones.size()));
}

TEST_F(SegmentSpawnTest, MirroredSegmentsCancelTheirMirrorForWhatHangsUnderObjectRoot) {
  MakeObstacleTemplate<AllLaneObstacle>("Wall");
  AddTwinZone(day, 1000, "WithWall", "WithWall2", StraightPath(10.0f), {0.5f}, {"Wall"});
  Build();
  StartRun();
  Frames(5);
  int mirrored = 0, plain = 0, withObstacle = 0;
  for (const auto& s : track->segments()) {
    const float x = s->transform()->localScale().x;
    ASSERT_TRUE(x == 1.0f || x == -1.0f);
    (x < 0 ? mirrored : plain)++;
    EXPECT_EQ(s->objectRoot->localScale(), Vector3(1.0f / x, 1.0f, 1.0f));
    for (GameObject* o : Obstacles(s.get())) {
      ++withObstacle;
      EXPECT_GT(glm::determinant(glm::mat3(o->transform()->localToWorldMatrix())), 0.0f);
      EXPECT_TRUE(Near(o->transform()->lossyScale(), Vector3(1.0f)));
    }
  }
  EXPECT_GT(mirrored, 0);
  EXPECT_GT(plain, 0);
  EXPECT_EQ(withObstacle, 8);
}

TEST_F(SegmentSpawnTest, TheFirstTwoSegmentsOfANormalRunStayEmpty) {
  MakeObstacleTemplate<AllLaneObstacle>("Wall");
  AddTwinZone(day, 1000, "WithWall", "WithWall2", StraightPath(10.0f), {0.5f}, {"Wall"});
  Build();
  StartRun();
  Frames(5);
  const auto& segs = track->segments();
  ASSERT_EQ(segs.size(), 10u);
  for (size_t i = 0; i < segs.size(); ++i) EXPECT_EQ(Obstacles(segs[i].get()).size(), i < 2 ? 0u : 1u) << i;
}

TEST_F(SegmentSpawnTest, EverySlotGetsItsOwnPick) {
  MakeObstacleTemplate<AllLaneObstacle>("WallA");
  MakeObstacleTemplate<AllLaneObstacle>("WallB");
  AddTwinZone(day, 1000, "Three", "Three2", StraightPath(30.0f, 7), {0.2f, 0.5f, 0.8f}, {"WallA", "WallB"});
  Build();
  StartRun(true);
  Frames(5);
  bool mixed = false;
  std::set<std::string> kinds;
  for (const auto& s : track->segments()) {
    auto obstacles = Obstacles(s.get());
    ASSERT_EQ(obstacles.size(), 3u);
    std::set<float> zs;
    std::set<std::string> names;
    for (GameObject* o : obstacles) {
      zs.insert(std::round(o->transform()->localPosition().z));
      names.insert(o->name());
      kinds.insert(o->name());
    }
    EXPECT_EQ(zs, (std::set<float>{6.0f, 15.0f, 24.0f}));  // one at each slot
    mixed = mixed || names.size() == 2;
  }
  EXPECT_TRUE(mixed);  // the picks are independent per slot
  EXPECT_EQ(kinds.size(), 2u);
}

// A template that does not load (or loads without a TrackSegment) gives its request back and
// is not asked for again in the run: the next request picks a template again. When no
// template of the zone loads, the track stops asking, with one error line.
struct LoadFailure {
  // Also serves as the name of the test case, so it may hold only characters that GoogleTest
  // accepts there.
  const char* name;
  std::vector<std::string> templates;  // the zone's list
  std::vector<std::string> failing;    // templates the loader fails
  std::vector<std::string> bare;       // templates without a TrackSegment
  // False when no template in the list can give a segment, which selects the second half of the
  // checks.
  bool buildable;
};

// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const LoadFailure& c, std::ostream* os) { *os << c.name; }

class SegmentLoadFailureTest : public RunFixture, public ::testing::WithParamInterface<LoadFailure> {};

TEST_P(SegmentLoadFailureTest, AFailedLoadGivesItsRequestBack) {
  const LoadFailure& c = GetParam();
  std::vector<engine::AssetReference> list;
  for (const std::string& t : c.templates) {
    if (std::find(c.bare.begin(), c.bare.end(), t) != c.bare.end())
      engine::Addressables::RegisterTemplate(t, GameObject::CreateTemplate(t));
    else
      MakeSegmentTemplate(t, StraightPath(10.0f));
    list.emplace_back(t);
  }
  day->zones.push_back({1000, list});
  Build();
  for (const std::string& t : c.failing) engine::Addressables::SetFailing(t);
  StartRun();
  Frames(4);
  for (const auto* names : {&c.failing, &c.bare})
    for (const std::string& t : *names)
      EXPECT_TRUE(engine::Debug::Logged(engine::LogLevel::Warning, "Unable to load segment " + t + "."));
  if (c.buildable) {
    EXPECT_FALSE(spawner->buildFailed());
    EXPECT_EQ(track->segments().size(), 10u);
    EXPECT_EQ(spawner->spawnedSegments(), 10);
    for (const std::string& name : SegmentNames()) EXPECT_EQ(name.rfind("Good", 0), 0u) << name;
    EXPECT_EQ(engine::Debug::Count(engine::LogLevel::Error), 0);
    // The run goes on over the good templates.
    RunUntilMoving();
    Frames(30 * 5);
    EXPECT_GT(track->worldDistance(), 20.0f);
    EXPECT_EQ(track->segments().size(), 10u);
  } else {
    EXPECT_TRUE(spawner->buildFailed());
    EXPECT_TRUE(track->segments().empty());
    EXPECT_EQ(spawner->spawnedSegments(), 0);
    EXPECT_EQ(engine::Debug::Count(engine::LogLevel::Error), 1);
    // It stops asking: no request, no line, and the countdown never sets it moving.
    const uint64_t requests = engine::Addressables::requestCount();
    const uint64_t lines = engine::Debug::Lines().added();
    Frames(30 * 5);
    EXPECT_EQ(engine::Addressables::requestCount(), requests);
    EXPECT_EQ(engine::Debug::Lines().added(), lines);
    EXPECT_FALSE(track->isMoving());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Templates, SegmentLoadFailureTest,
    ::testing::Values(LoadFailure{"OneBrokenAmongGoodOnes", {"Good", "Broken"}, {"Broken"}, {}, true},
                      LoadFailure{"OneWithoutASegment", {"Good", "Bare", "Good2"}, {}, {"Bare"}, true},
                      LoadFailure{"EveryOneBroken", {"BrokenA", "BrokenB"}, {"BrokenA", "BrokenB"}, {}, false},
                      LoadFailure{"TheOnlyOneBroken", {"Broken"}, {"Broken"}, {}, false}),
    [](const ::testing::TestParamInfo<LoadFailure>& info) { return std::string(info.param.name); });

TEST_F(SegmentSpawnTest, LoadsStillInFlightAtTheEndOfARunAreReleasedWhenTheyArrive) {
  Build();
  engine::Addressables::SetDelay("StraightA", 4);
  engine::Addressables::SetDelay("StraightB", 4);
  StartRun();
  e.Frame(kFrame);  // the first step requests the segments
  ASSERT_EQ(spawner->spawnedSegments(), 10);
  ASSERT_TRUE(track->segments().empty());
  RunSetup::End(track);
  Frames(6);
  EXPECT_EQ(GameObject::Find("StraightA"), nullptr);
  EXPECT_EQ(GameObject::Find("StraightB"), nullptr);
  EXPECT_EQ(spawner->spawnedSegments(), 0);
}

}  // namespace
