// The autopilot on the game's own content: it plays the Day theme at full speed through the
// touch screen without a hit, picks things up, and taps the run screen's held power-up; the
// track as it reads it (lanes as the player sees them, mirrored segments included); and the
// tally of what the character met.

#include <string>
#include <vector>

#include "bot/RunTally.h"
#include "bot/RunnerBot.h"
#include "bot/TrackAhead.h"
#include "character/CharacterCollider.h"
#include "character/CharacterInputController.h"
#include "character/CoinMagnet.h"
#include "character/Consumable.h"
#include "content/runner/PowerupTemplates.h"
#include "content/runner/RunnerContent.h"
#include "flow/GameState.h"
#include "platform/assets/Addressables.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "support/RecordingObstacle.h"
#include "support/RunnerFixture.h"
#include "track/TrackManager.h"
#include "track/TrackSegment.h"

using namespace runner_test;

namespace {

class RunnerBotTest : public RunnerFixture {
 protected:
  void SetUp() override { RunnerContent::Register(); }
  // The runner scene with the autopilot and the tally added while it is built.
  void Start(int32_t trackSeed) {
    seed = trackSeed;
    beforeEnable = [this] {
      bot = GameObject::Create("Autopilot")->AddComponent<::RunnerBot>();
      bot->trackManager = parts.track;
      bot->controller = parts.controller;
      bot->gameState = parts.game;
      tally = parts.controller->characterCollider->gameObject()->AddComponent<RunTally>();
      tally->controller = parts.controller;
    };
    Build(true);
  }
  ::RunnerBot* bot = nullptr;  // the game's autopilot, not the tests' small player
  RunTally* tally = nullptr;
};

TEST_F(RunnerBotTest, ItPlaysAMinuteAtFullSpeedWithoutAHit) {
  Start(11);
  RunUntilMoving();
  Frames(30 * 60);
  EXPECT_EQ(controller->currentLife(), 3);
  EXPECT_EQ(tally->hitCount(), 0);
  EXPECT_GT(track->worldDistance(), 500.0f);
  EXPECT_FLOAT_EQ(track->speed(), track->maxSpeed);  // never slowed down by a hit
  EXPECT_GT(bot->swipes(), 20);                      // it played: lane changes, jumps, slides
  EXPECT_GT(tally->counts().fishbones, 150);         // and followed the fishbone lines
  // Every fishbone counted came into the run's count (extra lives at full lives add ten).
  EXPECT_GE(controller->coins(), tally->counts().fishbones);
}

TEST_F(RunnerBotTest, ItTapsTheHeldPowerupOnTheRunScreen) {
  Start(3);
  RunUntilMoving();
  auto* tmpl = static_cast<GameObject*>(engine::Addressables::Peek(PowerupTemplates::kMagnet));
  Consumable* held = engine::Instantiate(tmpl)->GetComponent<Consumable>();
  held->gameObject()->SetActive(false);  // carried, as the loadout hands it over
  controller->inventory = held;
  ASSERT_TRUE(RunUntil([&] { return !controller->inventory; }, 30));
  EXPECT_EQ(bot->taps(), 1);
  ASSERT_EQ(controller->consumables().size(), 1u);
  EXPECT_NE(dynamic_cast<CoinMagnet*>(controller->consumables()[0].get()), nullptr);
  Frames(2);
  EXPECT_EQ(tally->counts().powerupsUsed[static_cast<size_t>(ConsumableType::COIN_MAG)], 1);
}

TEST_F(RunnerBotTest, TheTallyCountsHitsOnlyWhenTheyCost) {
  Start(5);
  RunUntilMoving();
  bot->gameObject()->SetActive(false);  // nobody dodges
  body->SetInvincible(0.5f);
  PlaceObstacle(controller->currentLane(), 0.0f);  // run through, invincible
  Frames(3);
  EXPECT_EQ(tally->hitCount(), 0);
  ASSERT_TRUE(RunUntil([&] { return !body->isInvincible(); }, 30));
  PlaceObstacle(controller->currentLane(), 0.5f);
  Frames(3);
  ASSERT_EQ(tally->counts().hits.size(), 1u);
  EXPECT_EQ(tally->counts().hits[0].kind, "RecordingObstacle");
  EXPECT_EQ(tally->counts().hits[0].count, 1);
  EXPECT_EQ(controller->currentLife(), 2);
}

TEST_F(RunnerBotTest, TheTrackIsReadInLanesAsThePlayerSeesThem) {
  Start(5);
  RunUntilMoving();
  bot->gameObject()->SetActive(false);
  // A segment mirrored sideways (it may be a bend): a power-up on the segment itself, a
  // block under its object root, each placed on the path's own frame.
  TrackSegment* seg = track->segments()[1].get();
  seg->transform()->setLocalScale({-seg->transform()->localScale().x, 1.0f, 1.0f});
  seg->objectRoot->setLocalScale({1.0f / seg->transform()->localScale().x, 1.0f, 1.0f});
  auto onPath = [&](GameObject* g, float along, float side) {
    Vector3 p(0.0f);
    engine::Quaternion r = engine::math::Identity();
    seg->GetPointAt(along / seg->worldLength(), p, r);
    g->transform()->SetPositionAndRotation(p + (r * engine::math::Right()) * side, r);
  };
  auto* powerupTemplate = static_cast<GameObject*>(engine::Addressables::Peek(PowerupTemplates::kLife));
  GameObject* life = engine::Instantiate(powerupTemplate);
  onPath(life, 4.0f, -1.0f);  // the player's left
  life->transform()->SetParent(seg->transform(), true);
  GameObject* block = GameObject::Create("Block");
  block->setLayer(9);
  block->AddComponent<RecordingObstacle>();
  block->AddComponent<engine::BoxCollider>(Vector3(0.0f, 0.5f, 0.0f), Vector3(0.8f, 1.0f, 0.3f));
  onPath(block, 7.0f, 1.0f);  // the player's right
  block->transform()->SetParent(seg->objectRoot.get(), true);
  Frame();

  std::vector<TrackAhead::Item> obstacles, pickups;
  TrackAhead::Survey(*seg, track->laneOffset, obstacles, pickups);
  bool sawLife = false, sawBlock = false;
  for (const auto& p : pickups)
    if (p.kind == "Life") {
      sawLife = true;
      EXPECT_EQ(p.lane, 0);
      EXPECT_NEAR(p.distance, 4.0f, 0.05f);
    }
  for (const auto& o : obstacles)
    if (o.kind == "RecordingObstacle") {
      sawBlock = true;
      EXPECT_EQ(o.lane, 2);
      EXPECT_NEAR(o.distance, 7.0f, 0.05f);
    }
  EXPECT_TRUE(sawLife);
  EXPECT_TRUE(sawBlock);

  // The bot's own view: the block's volume, its height and where it is along the run.
  TrackAhead ahead;
  ahead.Read(*track, 60.0f);
  const float segStart = track->worldDistance() - track->currentSegmentDistance() + track->segments()[0]->worldLength();
  bool found = false;
  for (const auto& h : ahead.hazards())
    if (h.kind == "RecordingObstacle") {
      found = true;
      EXPECT_NEAR(h.s, segStart + 7.0f, 0.05f);
      EXPECT_NEAR(h.x, 1.0f, 0.01f);
      EXPECT_NEAR(h.halfWidth, 0.4f, 0.01f);
      EXPECT_NEAR(h.bottom, 0.0f, 0.01f);
      EXPECT_NEAR(h.top, 1.0f, 0.01f);
    }
  EXPECT_TRUE(found);

  // A volume of this segment that has rolled back over the one before (as a barrel does)
  // is read on that one's path, where it is.
  TrackSegment* before = track->segments()[0].get();
  Vector3 p(0.0f);
  engine::Quaternion r = engine::math::Identity();
  const float along = before->worldLength() - 3.0f;
  before->GetPointAt(along / before->worldLength(), p, r);
  block->transform()->SetPositionAndRotation(p + (r * engine::math::Right()) * -1.0f, r);
  ahead.Read(*track, 60.0f);
  found = false;
  const float beforeStart = track->worldDistance() - track->currentSegmentDistance();
  for (const auto& h : ahead.hazards())
    if (h.kind == "RecordingObstacle") {
      found = true;
      EXPECT_NEAR(h.s, beforeStart + along, 0.05f);
      EXPECT_NEAR(h.x, -1.0f, 0.02f);
    }
  EXPECT_TRUE(found);
}

}  // namespace
