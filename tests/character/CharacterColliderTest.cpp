// The body's contacts in the real runner scene: fishbones and premium items, obstacle hits
// with their invincibility and blinking, the tutorial's free hits, the last life's death
// record, power-up pickups, and the sliding box.

#include <string>
#include <vector>

#include "character/CharacterCollider.h"
#include "character/CharacterInputController.h"
#include "platform/assets/Addressables.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Shader.h"
#include "progress/PlayerData.h"
#include "support/RecordingObstacle.h"
#include "support/RunnerFixture.h"
#include "support/TestPowerup.h"
#include "track/Coin.h"
#include "track/CurvedWorld.h"
#include "track/TrackManager.h"

using namespace runner_test;

namespace {

using testing_support::TestPowerup;

class ColliderTest : public RunnerFixture {
 protected:
  void Start() {
    Build(true);
    RunUntilMoving();
  }
  float Blink() const { return engine::Shader::GetGlobalFloat("_BlinkingValue"); }
  // A copy of a collectible template (from the pool for fishbones), `ahead` in `lane`.
  GameObject* PlaceCollectible(bool premium, int lane, float ahead) {
    GameObject* go = premium ? engine::Instantiate(static_cast<GameObject*>(engine::Addressables::Peek("Premium")))
                             : Coin::coinPool()->Get();
    go->transform()->setPosition({LaneX(lane), 0, BodyZ() + ahead});
    return go;
  }
};

TEST_F(ColliderTest, AFishboneIsCountedTwiceAndGoesBackToThePool) {
  Start();
  const int32_t savedBefore = PlayerData::instance()->coins;
  GameObject* coin = PlaceCollectible(false, 1, 2.0f);
  const size_t freeBefore = Coin::coinPool()->freeCount();
  body->magnetCoins->emplace_back(coin);  // being pulled in by a magnet
  ASSERT_TRUE(RunUntil([&] { return controller->coins() == 1; }, 60));
  EXPECT_EQ(PlayerData::instance()->coins, savedBefore + 1);
  EXPECT_TRUE(body->magnetCoins->empty());
  EXPECT_FALSE(coin->activeSelf());
  EXPECT_EQ(Coin::coinPool()->freeCount(), freeBefore + 1);
  Frames(10);
  EXPECT_EQ(controller->coins(), 1);
}

TEST_F(ColliderTest, APremiumItemIsCountedTwiceAndReleased) {
  Start();
  const int32_t savedBefore = PlayerData::instance()->premium;
  engine::Handle<GameObject> item = PlaceCollectible(true, 1, 2.0f);
  ASSERT_TRUE(RunUntil([&] { return controller->premium() == 1; }, 60));
  EXPECT_EQ(PlayerData::instance()->premium, savedBefore + 1);
  EXPECT_EQ(controller->coins(), 0);
  Frame();
  EXPECT_FALSE(item);
}

TEST_F(ColliderTest, CollectiblesInAnotherLaneAreMissed) {
  Start();
  PlaceCollectible(false, 0, 2.0f);
  PlaceCollectible(true, 2, 3.0f);
  Frames(30);
  EXPECT_EQ(controller->coins(), 0);
  EXPECT_EQ(controller->premium(), 0);
}

TEST_F(ColliderTest, AHitStopsTheRunCostsALifeAndBlinksTheCharacterInvincible) {
  Start();
  Frames(60);  // some speed built up
  const float minSpeed = track->minSpeed;
  ASSERT_GT(track->speed(), minSpeed + 0.3f);
  RecordingObstacle* block = PlaceObstacle(1, 2.0f);
  auto* box = block->GetComponent<engine::BoxCollider>();
  ASSERT_TRUE(RunUntil([&] { return controller->currentLife() == 2; }, 60));
  EXPECT_FALSE(track->isMoving());
  EXPECT_FALSE(controller->isRunning());
  EXPECT_FALSE(box->enabled());
  EXPECT_EQ(block->impacts, 1);
  EXPECT_TRUE(body->isInvincible());
  EXPECT_EQ(Blink(), 1.0f);

  // The hit reaction ends and the run goes on at its lowest speed, still invincible: a
  // second obstacle changes nothing.
  ASSERT_TRUE(RunUntil([&] { return track->isMoving(); }, 60));
  EXPECT_LT(track->speed(), minSpeed + 0.05f);
  EXPECT_TRUE(controller->isRunning());
  ASSERT_TRUE(body->isInvincible());
  RecordingObstacle* second = PlaceObstacle(1, 1.5f);
  Frames(15);
  EXPECT_EQ(controller->currentLife(), 2);
  EXPECT_EQ(second->impacts, 0);
  EXPECT_TRUE(second->GetComponent<engine::BoxCollider>()->enabled());
  EXPECT_TRUE(track->isMoving());

  // Two seconds after the hit the blinking stops and obstacles count again.
  ASSERT_TRUE(RunUntil([&] { return !body->isInvincible(); }, 90));
  EXPECT_EQ(Blink(), 0.0f);
  PlaceObstacle(1, 1.5f);
  EXPECT_TRUE(RunUntil([&] { return controller->currentLife() == 1; }, 30));
}

TEST_F(ColliderTest, TheBlinkValueStartsAtOneAndTogglesAfterMoreThanATenthOfASecond) {
  Start();
  const float dt = 0.04f;
  body->SetInvincible(2.0f);
  std::vector<float> seen{Blink()};
  for (int i = 0; i < 7; ++i) {
    Frame(dt);
    seen.push_back(Blink());
  }
  EXPECT_EQ(seen, (std::vector<float>{1, 1, 1, 0, 0, 0, 1, 1}));
  ASSERT_TRUE(RunUntil([&] { return !body->isInvincible(); }, 60));
  EXPECT_EQ(Blink(), 0.0f);
  // Cleared from outside (the invincibility power-up's end): the task stops at its next step.
  body->SetInvincible(2.0f);
  Frame(dt);
  body->SetInvincibleExplicit(false);
  Frame(dt);
  EXPECT_EQ(Blink(), 0.0f);
  EXPECT_FALSE(body->isInvincible());
}

// With reduced motion the invincible character is tinted the whole time, without a flash,
// and drawn plainly again at the end.
TEST_F(ColliderTest, WithReducedMotionTheTintIsSteady) {
  Start();
  CurvedWorld::SetReducedMotion(true);
  body->SetInvincible(2.0f);
  std::vector<float> seen{Blink()};
  for (int i = 0; i < 7; ++i) {
    Frame(0.04f);
    seen.push_back(Blink());
  }
  EXPECT_EQ(seen, std::vector<float>(8, CharacterCollider::k_SteadyBlink));
  ASSERT_TRUE(RunUntil([&] { return !body->isInvincible(); }, 60));
  EXPECT_EQ(Blink(), 0.0f);
}

TEST_F(ColliderTest, ATutorialHitStopsTheRunButCostsNoLife) {
  Start();
  track->setIsTutorial(true);
  RecordingObstacle* block = PlaceObstacle(1, 2.0f);
  ASSERT_TRUE(RunUntil([&] { return block->impacts == 1; }, 60));
  EXPECT_EQ(controller->currentLife(), 3);
  EXPECT_TRUE(body->tutorialHitObstacle());
  EXPECT_FALSE(track->isMoving());
}

TEST_F(ColliderTest, TheLastLifeFillsTheDeathRecordWithoutInvincibility) {
  Start();
  controller->setCurrentLife(1);
  controller->setCoins(7);
  controller->setPremium(2);
  PlaceObstacle(1, 2.0f);
  // The record holds nothing before the fatal hit.
  EXPECT_EQ(body->deathData().obstacleType, "");
  bool hitFrameChecked = false;
  everyFrame = [&] {
    if (controller->currentLife() == 0 && !hitFrameChecked) {
      hitFrameChecked = true;
      const DeathEvent d = body->deathData();
      EXPECT_EQ(d.character, "Alley Tom");
      EXPECT_EQ(d.obstacleType, "RecordingObstacle");
      EXPECT_EQ(d.themeUsed, "Day");
      EXPECT_EQ(d.coins, 7);
      EXPECT_EQ(d.premium, 2);
      EXPECT_EQ(d.score, track->score());
      EXPECT_FLOAT_EQ(d.worldDistance, track->worldDistance());
      EXPECT_FALSE(body->isInvincible());
    }
  };
  ASSERT_TRUE(RunUntil([&] { return hitFrameChecked; }, 60));
}

TEST_F(ColliderTest, CheatInvincibilityIgnoresObstacles) {
  Start();
  controller->CheatInvincible(true);
  RecordingObstacle* block = PlaceObstacle(1, 2.0f);
  Frames(30);
  EXPECT_EQ(block->impacts, 0);
  EXPECT_EQ(controller->currentLife(), 3);
  EXPECT_TRUE(track->isMoving());
}

TEST_F(ColliderTest, AnObstacleLayerObjectWithoutAnObstacleIsRemoved) {
  Start();
  engine::Handle<GameObject> crate =
      PlaceBox("Crate", CharacterCollider::k_ObstacleLayerIndex, 1, 2.0f, {0, 0.5f, 0}, {0.8f, 1.0f, 0.3f});
  ASSERT_TRUE(RunUntil([&] { return controller->currentLife() == 2; }, 60));
  Frame();
  EXPECT_FALSE(crate);
}

TEST_F(ColliderTest, OtherLayersAreScenery) {
  Start();
  PlaceBox("Lamp", 0, 1, 2.0f, {0, 0.5f, 0}, {0.8f, 1.0f, 0.3f});
  Frames(30);
  EXPECT_EQ(controller->currentLife(), 3);
  EXPECT_TRUE(track->isMoving());
}

TEST_F(ColliderTest, APowerUpPickupBecomesActiveAndASecondOneOnlyRestartsIt) {
  Start();
  auto place = [&](float ahead) {
    GameObject* go = PlaceBox("Boost", CharacterCollider::k_PowerupLayerIndex, 1, ahead, {0, 0.5f, 0}, {0.5f, 0.5f, 0.5f});
    auto* boost = go->AddComponent<TestPowerup>();
    boost->label = "Boost";
    boost->duration = 10.0f;
    return boost;
  };
  TestPowerup* first = place(1.5f);
  ASSERT_TRUE(RunUntil([&] { return controller->consumables().size() == 1; }, 60));
  EXPECT_EQ(controller->consumables()[0].get(), first);
  EXPECT_FALSE(first->gameObject()->activeSelf());
  EXPECT_EQ(first->transform()->parent(), controller->transform());
  Frames(20);
  const float before = first->timeActive();
  ASSERT_GT(before, 0.3f);
  engine::Handle<TestPowerup> second = place(1.5f);
  ASSERT_TRUE(RunUntil([&] { return first->timeActive() < before; }, 60));
  Frame();
  EXPECT_FALSE(second);
  EXPECT_EQ(controller->consumables().size(), 1u);
}

TEST_F(ColliderTest, SlidingHalvesTheBoxOnItsBottomEdgeAndRestoresItExactly) {
  Start();
  engine::BoxCollider* box = body->collider();
  const Vector3 size = box->size(), centre = box->center();
  const float bottom = centre.y - size.y / 2;
  body->Slide(true);
  EXPECT_EQ(box->size(), Vector3(size.x, size.y / 2, size.z));
  EXPECT_FLOAT_EQ(box->center().y - box->size().y / 2, bottom);
  body->Slide(false);
  EXPECT_EQ(box->size(), size);
  EXPECT_EQ(box->center(), centre);

  // Sliding under a high bar: the low box passes, the standing one would not.
  RecordingObstacle* bar = PlaceObstacle(1, 2.5f);
  bar->GetComponent<engine::BoxCollider>()->setCenter({0, 1.25f, 0});
  controller->Slide();
  Frames(20);
  EXPECT_EQ(bar->impacts, 0);
}

}  // namespace
