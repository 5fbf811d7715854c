// The four obstacle kinds: barricade lanes (and the tutorial's first barrier), the patrol's
// sweep, the missile's launch and flight, the hit reactions, and failed loads.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/app/Debug.h"
#include "platform/app/Random.h"
#include "platform/assets/Addressables.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "support/TrackFixture.h"
#include "track/AllLaneObstacle.h"
#include "track/Missile.h"
#include "track/Obstacle.h"
#include "track/PatrollingObstacle.h"
#include "track/SimpleBarricade.h"
#include "track/ThemeData.h"
#include "track/TrackManager.h"
#include "track/TrackSegment.h"

using namespace track_test;

namespace {

// A segment placed by hand with a track manager that is not running: enough for Spawn.
class LooseSegment : public ::testing::Test {
 protected:
  LooseSegment() {
    engine::Debug::SetEchoToStderr(false);
    engine::Debug::ClearLines();
    GameObject* m = GameObject::Create("TrackManager");
    manager = m->AddComponent<TrackManager>();
    // Switched off once the component is added: the manager then only supplies values such as
    // laneOffset and runs no track of its own.
    m->SetActive(false);
    // The path is 10 units long, so the t of 0.5 used by the tests lands at z = 5.
    TrackSegment* tmpl = MakeSegmentTemplate("Loose", StraightPath(10.0f));
    segment = engine::Instantiate(tmpl->gameObject())->GetComponent<TrackSegment>();
    segment->manager = manager;
    // Spawn is a coroutine and needs an active object to run on, which the manager is not, hence a
    // separate host.
    host = GameObject::Create("Host")->AddComponent<Host>();
  }

  // Runs `obstacle`'s Spawn on the segment at t, up to the frame its instances appear in.
  void Spawn(Obstacle* obstacle, float t) {
    host->StartCoroutine(obstacle->Spawn(segment, t));
    // Stops at the first placed instance. When the load fails nothing ever appears, so the limit
    // of three frames lets the failure test return as well.
    for (int i = 0; i < 3 && Placed().empty(); ++i) e.Frame(kFrame);
    // The frame has no length, so a patrol that was just set up stays at its starting offset.
    e.Frame(0.0f);  // a second barrier comes one request later
  }
  void Frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) e.Frame(dt);
  }
  std::vector<GameObject*> Placed() const {
    std::vector<GameObject*> out;
    for (int i = 0; i < segment->objectRoot->childCount(); ++i) {
      GameObject* g = segment->objectRoot->GetChild(i)->gameObject();
      // Objects already marked for destruction can still hang under objectRoot, so they are left
      // out as well as the coin parent.
      if (g->name() != "Collectibles" && !g->isMarkedForDestroy()) out.push_back(g);
    }
    return out;
  }
  void ClearPlaced() {
    // Placed returns a vector of its own, so destroying its entries cannot upset the loop. The
    // frame after it lets the destruction take effect before the next Spawn.
    for (GameObject* g : Placed()) engine::Object::Destroy(g);
    e.Frame(kFrame);
  }

  // A member, so the engine exists before the constructor body creates its first GameObject, and
  // each test gets a fresh one.
  engine::Engine e;
  TrackManager* manager = nullptr;
  TrackSegment* segment = nullptr;
  Host* host = nullptr;
};

using BarricadeTest = LooseSegment;
using PatrolTest = LooseSegment;
using ObstacleReactionTest = LooseSegment;

TEST_F(BarricadeTest, OneOrTwoNeighbouringBarriersAlwaysLeaveALaneFree) {
  // An offset other than 1 shows that the barriers are placed by laneOffset and not by the bare
  // lane number.
  manager->laneOffset = 1.5f;
  SimpleBarricade* barricade = MakeObstacleTemplate<SimpleBarricade>("Barrier");
  std::set<int> counts, starts;
  for (int seed = 1; seed <= 40; ++seed) {
    // The same draws, in the same order, as the barricade makes them.
    engine::Random::InitState(seed);
    // The upper bound of the whole-number Range is left out: count is 1 or 2, and start is -1, 0
    // or 1.
    const int count = engine::Random::Range(1, 3);
    const int start = engine::Random::Range(-1, 2);
    std::set<int> expected;
    // A lane past the right edge wraps to the left one. With start 1 and count 2 the lanes are 1
    // and then 2, which becomes -1, so the centre stays free.
    for (int i = 0; i < count; ++i) expected.insert(start + i > 1 ? -1 : start + i);

    // Seeded again because the two draws above moved the generator on; the barricade must see the
    // same numbers.
    engine::Random::InitState(seed);
    Spawn(barricade, 0.5f);
    std::set<int> lanes;
    for (GameObject* g : Placed()) {
      const Vector3 local = g->transform()->localPosition();
      EXPECT_NEAR(local.z, 5.0f, 1e-4f);
      // Turns the offset back into a lane: -1.5 / 1.5 gives -1. Rounding keeps a value such as
      // 0.9999 from being cut to 0.
      lanes.insert(static_cast<int>(std::lround(local.x / manager->laneOffset)));
    }
    EXPECT_EQ(lanes, expected) << "seed " << seed;
    EXPECT_LE(lanes.size(), 2u);
    counts.insert(count);
    starts.insert(start);
    ClearPlaced();
  }
  // Shows that the forty seeds reached both counts and all three starting lanes; without this the
  // loop could pass on a single layout.
  EXPECT_EQ(counts, (std::set<int>{1, 2}));
  EXPECT_EQ(starts, (std::set<int>{-1, 0, 1}));
}

TEST_F(BarricadeTest, AMissingTemplateInstanceIsLoggedAndNothingIsPlaced) {
  SimpleBarricade* barricade = MakeObstacleTemplate<SimpleBarricade>("Barrier");
  // The template is registered first and then made to fail, so the failure comes from the load and
  // not from an unknown name.
  engine::Addressables::SetFailing("Barrier");
  Spawn(barricade, 0.5f);
  EXPECT_TRUE(Placed().empty());
  EXPECT_TRUE(engine::Debug::Logged(engine::LogLevel::Warning, "Unable to load obstacle Barrier."));
}

TEST_F(BarricadeTest, AnInstanceWhoseSegmentWentWhileLoadingIsReleased) {
  AllLaneObstacle* wall = MakeObstacleTemplate<AllLaneObstacle>("Wall");
  // Started directly, because the fixture's Spawn would run frames and let the instance arrive
  // before the segment is cleaned up.
  host->StartCoroutine(wall->Spawn(segment, 0.5f));
  segment->Cleanup();
  Frames(3);
  EXPECT_EQ(GameObject::Find("Wall"), nullptr);
}

// The world shifts back to the origin by moving the segments; an instance still loading then
// must land on its slot where the segment is when it arrives, not where it was asked for.
TEST_F(BarricadeTest, AnInstanceLandsOnItsSlotWhereverItsSegmentMovedWhileItLoaded) {
  manager->laneOffset = 1.5f;
  SimpleBarricade* barricade = MakeObstacleTemplate<SimpleBarricade>("Barrier");
  Obstacle* kinds[] = {barricade, MakeObstacleTemplate<PatrollingObstacle>("Patrol"),
                       MakeObstacleTemplate<Missile>("Missile"), MakeObstacleTemplate<AllLaneObstacle>("Wall")};
  // A seed on which the barricade puts up two barriers, one request after the other.
  int32_t twoBarriers = 1;
  for (;; ++twoBarriers) {
    engine::Random::InitState(twoBarriers);
    if (engine::Random::Range(1, 3) == 2) break;
  }
  struct Case {
    const char* name;
    Obstacle* kind;
    size_t placedBeforeShift;  // instances already attached when the segment moves
    size_t expected;
  };
  const Case cases[] = {{"barricade, both barriers loading", barricade, 0, 2},
                        {"barricade, the second barrier loading", barricade, 1, 2},
                        {"patrol", kinds[1], 0, 1},
                        {"missile", kinds[2], 0, 1},
                        {"wall", kinds[3], 0, 1}};
  const Vector3 shift(-37.0f, 0.0f, -104.0f);  // what an origin shift on a bend looks like
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    segment->transform()->setPosition(Vector3(0.0f));
    engine::Random::InitState(twoBarriers);
    host->StartCoroutine(c.kind->Spawn(segment, 0.5f));
    for (int i = 0; i < 5 && Placed().size() < c.placedBeforeShift; ++i) e.Frame(kFrame);
    ASSERT_EQ(Placed().size(), c.placedBeforeShift);
    ASSERT_GT(engine::Addressables::pendingCount(), 0u);
    segment->transform()->setPosition(shift);
    Frames(4);
    const auto placed = Placed();
    ASSERT_EQ(placed.size(), c.expected);
    for (GameObject* g : placed) {
      // On the slot (5 units along the segment) and in a lane, relative to the moved segment.
      const Vector3 local = g->transform()->localPosition();
      EXPECT_NEAR(local.z, 5.0f, 1e-3f);
      EXPECT_LE(std::abs(local.x), 2.0f * manager->laneOffset + 1e-3f);
      EXPECT_NEAR(local.y, 0.0f, 1e-3f);
      EXPECT_NEAR(g->transform()->position().z, shift.z + 5.0f, 1e-3f);
    }
    ClearPlaced();
  }
}

TEST_F(PatrolTest, SweepsFromTheRightLaneToTheLeftAndBack) {
  PatrollingObstacle* patrol = MakeObstacleTemplate<PatrollingObstacle>("Patrol");
  // Equal limits leave the random draw one possible result, a sweep of 4 seconds.
  patrol->minTime = 4.0f;
  patrol->maxTime = 4.0f;
  Spawn(patrol, 0.5f);
  auto placed = Placed();
  ASSERT_EQ(placed.size(), 1u);
  auto* instance = placed[0]->GetComponent<PatrollingObstacle>();
  ASSERT_NE(instance, nullptr);
  EXPECT_TRUE(instance->isMoving());
  EXPECT_FLOAT_EQ(instance->maxSpeed(), 1.0f);  // 4 lane offsets in 4 seconds
  Transform* tr = placed[0]->transform();
  EXPECT_NEAR(tr->localPosition().x, 1.0f, 1e-4f);  // starts one lane right of its slot

  // Seconds after set-up -> sideways offset; 0.05 s frames so the times are met exactly.
  const std::pair<int, float> table[] = {{20, 0.0f}, {40, -1.0f}, {60, 0.0f}, {80, 1.0f}, {100, 0.0f}};
  // The table counts frames from set-up, so each row runs only the difference. Row two runs 40 -
  // 20 = 20 frames, one second at speed 1, and moves from 0 to -1. The row at 100 lies past the
  // full 4 second cycle and shows that the sweep repeats.
  int done = 0;
  for (auto [frames, x] : table) {
    Frames(frames - done, 0.05f);
    done = frames;
    EXPECT_NEAR(tr->localPosition().x, x, 1e-3f) << "after " << frames * 0.05f << " s";
    EXPECT_NEAR(tr->localPosition().z, 5.0f, 1e-4f);
  }
  // The track manager never moved: the sweep does not need it. A hit freezes it.
  instance->Impacted();
  const Vector3 frozen = tr->localPosition();
  Frames(10);
  EXPECT_EQ(tr->localPosition(), frozen);
  EXPECT_FALSE(instance->isMoving());
}

TEST_F(PatrolTest, SweepTimeIsDrawnBetweenMinAndMaxTime) {
  manager->laneOffset = 2.0f;
  PatrollingObstacle* patrol = MakeObstacleTemplate<PatrollingObstacle>("Patrol");
  for (int seed : {3, 11, 29}) {
    engine::Random::InitState(seed);
    // The patrol's minTime and maxTime are left as they are, so the expected draw uses 2 and 5. It
    // matches only if the sweep time is the patrol's first draw after seeding.
    const float time = engine::Random::Range(2.0f, 5.0f);
    engine::Random::InitState(seed);
    Spawn(patrol, 0.5f);
    auto* instance = Placed()[0]->GetComponent<PatrollingObstacle>();
    // Four lane offsets of 2 units make 8 units per cycle; a draw of 4 seconds would give a speed
    // of 2.
    EXPECT_NEAR(instance->maxSpeed(), 2.0f * 2.0f * 2.0f / time, 1e-4f) << seed;
    ClearPlaced();
  }
}

TEST_F(ObstacleReactionTest, AHitPlaysTheDefaultClipAndTheImpactSound) {
  AllLaneObstacle* wall = MakeObstacleTemplate<AllLaneObstacle>("Wall");
  wall->impactedSound = engine::AudioClip::Create("crash", 4410, 1, 44100);
  auto* source = wall->gameObject()->AddComponent<engine::AudioSource>();
  // The source starts with another clip and with looping on, so the checks below can pass only if
  // the hit changes both.
  source->clip = engine::AudioClip::Create("hum", 44100, 1, 44100);
  source->loop = true;
  GameObject* model = GameObject::Create("Model", wall->transform());
  // The player sits on a child, so the hit has to look below the obstacle's own object to find it.
  auto* player = model->AddComponent<engine::Animation>();
  // With automatic play off, the animation can be started only by the hit; the assertion before
  // Impacted confirms it is still at rest.
  player->playAutomatically = false;
  auto clip = std::make_shared<engine::AnimationClip>("fall");
  clip->setLength(1.0f);
  player->clip = clip;
  Spawn(wall, 0.5f);
  GameObject* instance = Placed().at(0);
  auto* obstacle = instance->GetComponent<AllLaneObstacle>();
  // Spawn places a copy, so the components are read from the instance. The template's own source
  // and player are not the ones that react.
  auto* instanceSource = instance->GetComponent<engine::AudioSource>();
  auto* instancePlayer = instance->GetComponentInChildren<engine::Animation>();
  ASSERT_FALSE(instancePlayer->isPlaying());

  obstacle->Impacted();
  EXPECT_TRUE(instancePlayer->isPlaying());
  EXPECT_EQ(instanceSource->clip, wall->impactedSound);
  EXPECT_FALSE(instanceSource->loop);
  EXPECT_TRUE(instanceSource->isPlaying());
}

// ---- on a running track ----

class RunningObstacleTest : public RunFixture {};

TEST_F(RunningObstacleTest, TheTutorialsFirstBarricadeIsOneBarrierInTheCentre) {
  MakeObstacleTemplate<SimpleBarricade>("Barrier");
  AddTwinZone(tutorial, 100, "LessonA", "LessonB", StraightPath(10.0f), {0.5f}, {"Barrier"});
  Build();
  // Seeds whose later barricades are not all single centre barriers.
  StartRun(true, 5);
  Frames(5);
  EXPECT_FALSE(track->firstObstacle());
  const auto& segs = track->segments();
  auto barriers = [](const TrackSegment* s) {
    std::vector<float> xs;
    for (int i = 0; i < s->objectRoot->childCount(); ++i) {
      GameObject* g = s->objectRoot->GetChild(i)->gameObject();
      if (g->name() == "Barrier") xs.push_back(g->transform()->localPosition().x);
    }
    return xs;
  };
  auto first = barriers(segs[0].get());
  ASSERT_EQ(first.size(), 1u);
  EXPECT_NEAR(first[0], 0.0f, 1e-4f);
  bool otherLayouts = false;
  for (size_t i = 1; i < segs.size(); ++i) {
    auto xs = barriers(segs[i].get());
    otherLayouts = otherLayouts || xs.size() == 2 || (xs.size() == 1 && std::abs(xs[0]) > 0.5f);
  }
  EXPECT_TRUE(otherLayouts);
}

TEST_F(RunningObstacleTest, AMissileStartsOnlyWhenItsSegmentIsNextAndFliesWhileTheTrackMoves) {
  MakeObstacleTemplate<Missile>("Missile");
  AddTwinZone(day, 1000, "Launch", "Launch2", StraightPath(20.0f), {0.5f}, {"Missile"});
  Build();
  StartRun();
  RunUntilMoving();
  // The third segment carries the first missile (the first two are safe).
  TrackSegment* own = track->segments()[2].get();
  Missile* missile = nullptr;
  for (int i = 0; i < own->objectRoot->childCount(); ++i)
    if (auto* m = own->objectRoot->GetChild(i)->GetComponent<Missile>()) missile = m;
  ASSERT_NE(missile, nullptr);
  EXPECT_TRUE(missile->ready());
  Transform* tr = missile->transform();
  EXPECT_TRUE(Near(tr->forward(), {0, 0, -1}));  // facing the oncoming character

  const Vector3 start = tr->position();
  int frames = 0;
  while (!missile->isMoving() && frames++ < 30 * 20) {
    EXPECT_EQ(tr->position(), start);
    e.Frame(kFrame);
  }
  ASSERT_TRUE(missile->isMoving());
  EXPECT_EQ(track->segments()[1].get(), own);
  const Vector3 launched = tr->position();
  Frames(30);
  // No origin shift within a second here: 5 units toward the character.
  EXPECT_NEAR(glm::length(tr->position() - launched), 5.0f, 1e-2f);
  EXPECT_LT((tr->position() - launched).z, 0.0f);

  track->StopMove();
  const Vector3 stopped = tr->position();
  Frames(10);
  EXPECT_EQ(tr->position(), stopped);
  track->StartMove(false);
  e.Frame(kFrame);
  EXPECT_NEAR(glm::length(tr->position() - stopped), 5.0f * kFrame, 1e-3f);

  // A hit plays the death reaction but the flight goes on.
  missile->Impacted();
  const Vector3 hit = tr->position();
  e.Frame(kFrame);
  EXPECT_GT(glm::length(tr->position() - hit), 0.1f);
}

}  // namespace
