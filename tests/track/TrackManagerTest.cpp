// The track manager's run lifecycle and per-frame step: countdown, score and accumulator,
// speed and multiplier (with modifiers), seed, origin shift, passed-segment removal, rank,
// tutorial runs, a second run after the end.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "character/CharacterCollider.h"
#include "character/CharacterInputController.h"
#include "platform/app/Debug.h"
#include "platform/app/Random.h"
#include "platform/assets/Addressables.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/RenderSettings.h"
#include "progress/PlayerData.h"
#include "flow/RunSetup.h"
#include "support/TrackFixture.h"
#include "track/AllLaneObstacle.h"
#include "track/ThemeData.h"
#include "track/TrackManager.h"
#include "track/TrackSegment.h"
#include "track/TrackSpawner.h"

using namespace track_test;

namespace {

class TrackManagerTest : public RunFixture {};

TEST_F(TrackManagerTest, CountdownRunsFromFiveAndTheTrackStartsAtMinSpeedOnceBelowZero) {
  Build();
  StartRun();
  EXPECT_FLOAT_EQ(track->timeToStart(), 5.0f);
  EXPECT_FALSE(track->isMoving());
  EXPECT_FALSE(controller->isRunning());

  int frames = 0;
  float last = track->timeToStart();
  while (!track->isMoving() && frames < 200) {
    last = track->timeToStart();
    ASSERT_GE(last, 0.0f);
    e.Frame(kFrame);
    ++frames;
  }
  ASSERT_TRUE(track->isMoving());
  // The first frame in which the countdown would go below 0 starts the run.
  EXPECT_LT(last - kFrame * TrackManager::k_CountdownSpeed, 0.0f);
  EXPECT_NEAR(frames * kFrame, 5.0f / 1.5f, 2 * kFrame);
  EXPECT_FLOAT_EQ(track->timeToStart(), -1.0f);
  EXPECT_FLOAT_EQ(track->speed(), track->minSpeed);
  EXPECT_TRUE(controller->isRunning());
  EXPECT_FALSE(body->isInvincible());  // a fresh run starts without invincibility
  // The segments were requested and built during the countdown.
  EXPECT_EQ(track->segments().size(), 10u);
}

TEST_F(TrackManagerTest, ScoreTurnsWholeUnitsIntoPointsAndKeepsTheRest) {
  Build();
  // A tutorial run keeps its speed: 9 units per second at 30 frames is 0.3 per frame.
  track->minSpeed = 9.0f;
  track->maxSpeed = 14.0f;
  StartRun(true);
  RunUntilMoving();
  ASSERT_EQ(track->score(), 0);
  const float expected[] = {0.3f, 0.6f, 0.9f};
  for (float accum : expected) {
    e.Frame(kFrame);
    EXPECT_NEAR(track->scoreAccum(), accum, 1e-4f);
    EXPECT_EQ(track->score(), 0);
  }
  e.Frame(kFrame);  // 1.2: one point, 0.2 left
  EXPECT_EQ(track->score(), 1);
  EXPECT_NEAR(track->scoreAccum(), 0.2f, 1e-4f);
  EXPECT_FLOAT_EQ(track->speed(), 9.0f);
}

TEST_F(TrackManagerTest, OneSecondAtSpeedFiveAddsFivePoints) {
  Build();
  StartRun();
  RunUntilMoving();
  const float d0 = track->worldDistance();
  Frames(30);
  EXPECT_EQ(track->score(), 5);
  EXPECT_EQ(track->multiplier(), 1);
  // The speed rose by 0.2 per second of movement.
  EXPECT_NEAR(track->speed(), 5.2f, 1e-3f);
  EXPECT_NEAR(track->worldDistance() - d0, 5.1f, 0.01f);
  // AddScore counts with the multiplier.
  track->AddScore(10);
  EXPECT_EQ(track->score(), 15);
}

TEST_F(TrackManagerTest, MultiplierFollowsTheSpeedAndEveryModifierInOrder) {
  Build();
  StartRun();
  RunUntilMoving();
  // Puts the track at `speed` and runs one very short frame (the ramp adds next to nothing).
  auto multiplierAt = [&](float speed) {
    const float min = track->minSpeed;
    track->minSpeed = speed;
    track->StartMove(true);
    track->minSpeed = min;
    e.Frame(1e-4f);
    return track->multiplier();
  };
  const std::pair<float, int> table[] = {{5.0f, 1}, {6.25f, 2}, {7.5f, 3}, {8.75f, 4}, {10.0f, 5}, {6.0f, 1}};
  for (auto [speed, multiplier] : table) EXPECT_EQ(multiplierAt(speed), multiplier) << "speed " << speed;
  EXPECT_NEAR(track->speedRatio(), 0.2f, 1e-4f);

  int first = 0, second = 0;
  track->modifyMultiply.Add(&first, [](int32_t m) { return m * 2; });
  EXPECT_EQ(multiplierAt(7.5f), 6);
  track->modifyMultiply.Add(&second, [](int32_t m) { return m * 2; });
  EXPECT_EQ(multiplierAt(7.5f), 12);
  // Applied in the order added: +1 then x2 differs from x2 then +1.
  int third = 0;
  track->modifyMultiply.Add(&third, [](int32_t m) { return m + 1; });
  EXPECT_EQ(multiplierAt(7.5f), 13);
  EXPECT_TRUE(track->modifyMultiply.Remove(&second));
  EXPECT_EQ(multiplierAt(7.5f), 7);
  EXPECT_TRUE(track->modifyMultiply.Remove(&first));
  EXPECT_TRUE(track->modifyMultiply.Remove(&third));
  EXPECT_FALSE(track->modifyMultiply.Remove(&third));
  EXPECT_EQ(multiplierAt(7.5f), 3);
}

TEST_F(TrackManagerTest, SpeedRampsToMaxSpeedAndStaysThere) {
  Build();
  StartRun();
  RunUntilMoving();
  Frames(30 * 26);  // the ramp from 5 to 10 takes 25 seconds
  EXPECT_FLOAT_EQ(track->speed(), track->maxSpeed);
  EXPECT_FLOAT_EQ(track->speedRatio(), 1.0f);
  EXPECT_EQ(track->multiplier(), 5);
}

TEST_F(TrackManagerTest, AFreshRunIsSeededWithTheTrackSeedOrElseFromTheClock) {
  Build();
  engine::Random::InitState(42);
  const auto seeded = engine::Random::state();
  engine::Random::InitState(1);
  track->setTrackSeed(42);
  track->StartFreshRun();
  EXPECT_EQ(engine::Random::state().x, seeded.x);
  EXPECT_EQ(engine::Random::state().w, seeded.w);

  engine::Random::InitState(42);
  track->setTrackSeed(-1);
  track->StartFreshRun();
  EXPECT_NE(engine::Random::state().x, seeded.x);
}

TEST_F(TrackManagerTest, OriginShiftMovesTheTrackBackAndKeepsTheDistances) {
  GameObject* cloud = GameObject::CreateTemplate("Cloud");
  day->cloudPrefabs = {cloud};
  day->cloudNumber = 4;
  Build();
  GameObject* sky = GameObject::Create("Clouds");
  track->parallaxRoot = sky->transform();
  StartRun();
  RunUntilMoving();
  EXPECT_EQ(track->parallaxRootChildren(), 4);
  EXPECT_EQ(sky->transform()->childCount(), 4);

  bool shifted = false;
  for (int frame = 0; frame < 30 * 40 && !shifted; ++frame) {
    std::map<TrackSegment*, Vector3> before;
    for (const auto& s : track->segments()) before[s.get()] = s->transform()->position();
    std::map<GameObject*, Vector3> cloudsBefore;
    for (int i = 0; i < sky->transform()->childCount(); ++i)
      cloudsBefore[sky->transform()->GetChild(i)->gameObject()] = sky->transform()->GetChild(i)->position();
    const Vector3 rigBefore = rig->transform()->position();
    const float distance = track->worldDistance();
    const float segDistance = track->currentSegmentDistance();
    const float step = track->speed() * kFrame;
    e.Frame(kFrame);

    TrackSegment* current = track->currentSegment();
    ASSERT_TRUE(before.count(current));
    const Vector3 moved = current->transform()->position() - before[current];
    if (glm::length(moved) < 50.0f) continue;
    shifted = true;
    // The point the rig was about to reach, P, is what everything moved back by.
    const Vector3 p = -moved;
    EXPECT_GT(glm::length(p), 100.0f);
    for (const auto& [seg, pos] : before) {
      if (!seg || seg == current) continue;
      EXPECT_TRUE(Near(seg->transform()->position() - pos, moved, 1e-2f));
    }
    // Clouds: -P plus their parallax share of the rig's move.
    for (const auto& [obj, pos] : cloudsBefore) {
      if (obj->isMarkedForDestroy()) continue;
      const Vector3 expected = (p - rigBefore) * track->parallaxRatio - p;
      EXPECT_TRUE(Near(obj->transform()->position() - pos, expected, 1e-2f));
    }
    // The rig lands on the re-sampled point near the origin; the counters go on.
    EXPECT_LT(glm::length(rig->transform()->position()), 30.0f);
    EXPECT_TRUE(Near(rig->transform()->position(),
                     SampleAt(current, track->currentSegmentDistance() / current->worldLength()), 1e-3f));
    EXPECT_NEAR(track->worldDistance() - distance, step, 1e-3f);
    const float segStep = track->currentSegmentDistance() - segDistance;
    EXPECT_TRUE(std::abs(segStep - step) < 1e-3f || segStep < 0.0f);  // or it passed a segment
  }
  EXPECT_TRUE(shifted);
}

// A passed segment goes once its origin is more than 30 units behind the character and its
// end is behind the camera that follows the rig (5 units behind it here). For short segments
// the first line decides; a segment longer than 30 would still be under the camera's view
// when its origin crosses it.
class PassedSegmentTest : public RunFixture, public testing::WithParamInterface<float> {};

TEST_P(PassedSegmentTest, PassedSegmentsGoOnceThirtyUnitsBehindAndOutOfTheCamerasView) {
  const float length = GetParam();
  AddTwinZone(day, 100000, "LongA", "LongB", StraightPath(length));
  Build();
  StartRun();
  RunUntilMoving();
  const engine::Transform* cam = cameraObject->transform();
  ASSERT_TRUE(cam->IsChildOf(rig->transform()));
  struct Lines {
    float origin;  // segment origin minus the rig, along z
    float end;     // segment end minus the camera, along z
  };
  auto lines = [&](const TrackSegment* s) {
    return Lines{(s->transform()->position() - rig->transform()->position()).z,
                 (SampleAt(s, 1.0f) - cam->position()).z};
  };
  std::vector<engine::Handle<TrackSegment>> seen;
  int removed = 0;
  for (int frame = 0; frame < 30 * 30; ++frame) {
    for (const auto& s : track->segments()) {
      bool known = false;
      for (const auto& h : seen) known = known || h.id() == s.id();
      if (!known) seen.push_back(s);
    }
    std::vector<std::pair<engine::Handle<TrackSegment>, Lines>> before;
    for (const auto& h : seen)
      if (h) before.emplace_back(h, lines(h.get()));
    e.Frame(kFrame);
    for (auto& [h, was] : before) {
      if (h && !h->gameObject()->isMarkedForDestroy()) {
        // Still there: within 30 units, or its end not yet behind the camera.
        const Lines now = lines(h.get());
        EXPECT_TRUE(now.origin >= TrackManager::k_SegmentRemovalDistance ||
                    now.end >= -TrackManager::k_SegmentBehindCameraMargin)
            << now.origin << " " << now.end;
      } else {
        // Removed in this frame: it had been within one frame's travel of both lines.
        ++removed;
        EXPECT_LT(was.origin, TrackManager::k_SegmentRemovalDistance + 1.0f);
        EXPECT_LT(was.end, -TrackManager::k_SegmentBehindCameraMargin + 1.0f);
      }
    }
    seen.erase(std::remove_if(seen.begin(), seen.end(), [](const auto& h) { return !h || h->gameObject()->isMarkedForDestroy(); }),
               seen.end());
  }
  EXPECT_GT(removed, 3);
  // 10 are kept requested: the ones passed and waiting behind are the rest.
  EXPECT_EQ(spawner->spawnedSegments(), 10);
  EXPECT_LE(track->pastSegmentCount(), 4u);
}

INSTANTIATE_TEST_SUITE_P(SegmentLengths, PassedSegmentTest, testing::Values(10.0f, 30.0f, 40.0f),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param)) + "Units"; });

TEST_F(TrackManagerTest, RankRisesOnceEveryThreeHundredUnits) {
  Build();
  track->minSpeed = 30.0f;
  track->maxSpeed = 40.0f;
  StartRun();
  RunUntilMoving();
  PlayerData* player = PlayerData::instance();
  ASSERT_EQ(player->rank, 0);
  float before = track->worldDistance();
  while (track->worldDistance() < 650.0f) {
    before = track->worldDistance();
    e.Frame(kFrame);
    const float now = track->worldDistance();
    const int expected = now > 600.0f ? 2 : now > 300.0f ? 1 : 0;
    ASSERT_EQ(player->rank, expected) << "at " << now << " (was " << before << ")";
  }
}

TEST_F(TrackManagerTest, TutorialRunKeepsItsSpeedFourSegmentsAndNoRank) {
  MakeObstacleTemplate<AllLaneObstacle>("Wall");
  AddTwinZone(tutorial, 50, "TutorialA", "TutorialB", StraightPath(10.0f), {0.5f}, {"Wall"});
  Build();
  track->minSpeed = 40.0f;
  track->maxSpeed = 50.0f;
  StartRun(true);
  RunUntilMoving();
  EXPECT_EQ(track->currentTheme(), tutorial);
  EXPECT_EQ(track->segments().size(), 4u);
  // Every segment carries its obstacle, the first ones too.
  for (const auto& s : track->segments()) EXPECT_EQ(s->objectRoot->childCount(), 2) << s->gameObject()->name();
  Frames(30 * 10);
  EXPECT_FLOAT_EQ(track->speed(), 40.0f);
  EXPECT_GT(track->worldDistance(), 300.0f);
  EXPECT_EQ(PlayerData::instance()->rank, 0);
  EXPECT_LE(spawner->spawnedSegments(), 4);
  // Tutorial zones change only when the tutorial asks.
  EXPECT_EQ(track->currentZone(), 0);
  track->ChangeZone();
  EXPECT_EQ(track->currentZone(), 0);  // one zone: wraps at once
}

TEST_F(TrackManagerTest, RerunKeepsTheTrackAndGrantsTwoSecondsOfInvincibility) {
  Build();
  StartRun();
  RunUntilMoving();
  Frames(60);
  const int score = track->score();
  const float distance = track->worldDistance();
  const std::vector<std::string> names = SegmentNames();
  track->StopMove();
  track->setIsRerun(true);
  host->StartCoroutine(RunSetup::Begin(track));
  EXPECT_FLOAT_EQ(track->timeToStart(), 5.0f);
  RunUntilMoving();
  EXPECT_EQ(track->score(), score);
  EXPECT_FLOAT_EQ(track->worldDistance(), distance);
  EXPECT_EQ(SegmentNames(), names);
  EXPECT_TRUE(body->isInvincible());
  Frames(30 * 2 + 5);
  EXPECT_FALSE(body->isInvincible());
}

TEST_F(TrackManagerTest, ASecondRunAfterEndBuildsAFreshTrack) {
  Build();
  StartRun();
  RunUntilMoving();
  Frames(100);
  RunSetup::End(track);
  e.Frame(kFrame);
  StartRun(false, 9);
  EXPECT_FALSE(track->isMoving());  // it counts down again first
  EXPECT_EQ(track->score(), 0);
  EXPECT_FLOAT_EQ(track->worldDistance(), 0.0f);
  EXPECT_FLOAT_EQ(track->currentSegmentDistance(), TrackManager::k_StartingSegmentDistance);
  RunUntilMoving();
  EXPECT_EQ(track->segments().size(), 10u);
  // The first segment starts at the manager's own placement again.
  EXPECT_TRUE(Near(SampleAt(track->segments()[0].get(), 0.0f), track->transform()->position()));
}

// Setting up a run dresses the scene in its theme: the sky shows the theme's sky mesh, and
// the fog is on in the theme's fog colour.
TEST_F(TrackManagerTest, ARunShowsItsThemesSkyAndFog) {
  day->fogColor = engine::Color(0.2f, 0.3f, 0.6f, 1.0f);
  day->skyMesh = engine::Mesh::Create("DaySky");
  auto* sky = GameObject::Create("Sky")->AddComponent<engine::MeshFilter>();
  engine::RenderSettings::setFog(false);
  engine::RenderSettings::setFogColor(engine::Color::white());
  Build();
  track->skyMeshFilter = sky;
  StartRun();
  EXPECT_TRUE(engine::RenderSettings::fog());
  EXPECT_EQ(engine::RenderSettings::fogColor(), day->fogColor);
  EXPECT_EQ(sky->sharedMesh, day->skyMesh);
}

TEST_F(TrackManagerTest, AnUnregisteredSelectedThemeFallsBackToTheFirstRegistered) {
  Build();
  PlayerData::instance()->themes = {"Night"};
  StartRun();
  EXPECT_EQ(track->currentTheme(), day);
  EXPECT_TRUE(engine::Debug::Logged(engine::LogLevel::Warning, "the run uses Day"));
}

}  // namespace
