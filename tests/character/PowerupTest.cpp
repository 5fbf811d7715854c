// The four power-ups on the running character: the magnet's catching box (every lane, a unit
// along and up) and its 20 a frame, the score doubler through the multiplier modifiers
// (never twice), invincibility held every frame and its end giving the other power-up's
// sound back, the extra life (a life, or fishbones at full lives; the held one kept while
// the lives are full).

#include <cmath>
#include <string>
#include <vector>

#include "character/CharacterCollider.h"
#include "character/CharacterInputController.h"
#include "character/CoinMagnet.h"
#include "character/ExtraLife.h"
#include "character/Invincibility.h"
#include "character/Score2Multiplier.h"
#include "platform/assets/Addressables.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"
#include "progress/PlayerData.h"
#include "support/RecordingObstacle.h"
#include "support/RunnerFixture.h"
#include "track/Coin.h"
#include "track/Pooler.h"
#include "track/TrackManager.h"

using namespace runner_test;

namespace {

class PowerupTest : public RunnerFixture {
 protected:
  // A run at its start, the track stopped so the rig stands still (the run state still
  // ticks the power-ups).
  void Standing() {
    Build(true);
    RunUntilMoving();
    track->StopMove();
    Frame();
  }
  template <class Kind>
  Kind* Make(float duration, engine::AudioClipPtr sound = nullptr) {
    auto* p = GameObject::Create("Powerup")->AddComponent<Kind>();
    p->duration = duration;
    p->activatedSound = std::move(sound);
    return p;
  }
  // A fishbone (or premium item) from the run's pool, `offset` from the body's feet.
  GameObject* Fishbone(Vector3 offset, bool premium = false) {
    GameObject* go = premium ? engine::Instantiate(static_cast<GameObject*>(engine::Addressables::Peek("Premium")))
                             : Coin::coinPool()->Get();
    go->transform()->setPosition(body->transform()->position() + offset);
    return go;
  }
  bool Pulled(const GameObject* go) const {
    for (const auto& h : *body->magnetCoins)
      if (h.get() == go) return go->transform()->parent() == controller->transform();
    return false;
  }
  static engine::AudioClipPtr Clip(const char* name) {
    return engine::AudioClip::FromSamples(name, std::vector<float>(2205, 0.1f), 1, 22050);
  }
};

TEST_F(PowerupTest, TheMagnetCatchesFishbonesInEveryLaneButOnlyAUnitAlongAndUp) {
  Standing();
  struct Case {
    Vector3 offset;  // of the fishbone's object (its ball is 0.25 across, 0.5 up)
    bool premium;
    bool caught;
  };
  const Case cases[] = {
      {{15.0f, 0.0f, 0.0f}, false, true},    // far to the side: still inside
      {{-19.9f, 0.0f, 0.9f}, false, true},   // the box's far corner
      {{20.5f, 0.0f, 0.0f}, false, false},   // past 20 units sideways
      {{2.0f, 0.0f, 1.5f}, false, false},    // more than a unit ahead
      {{-2.0f, 0.0f, -1.5f}, false, false},  // more than a unit behind
      {{3.0f, 1.8f, 0.0f}, false, false},    // above the box
      {{2.5f, 0.0f, 0.0f}, true, false},     // premium items are never caught
  };
  std::vector<GameObject*> placed;
  for (const Case& c : cases) placed.push_back(Fishbone(c.offset, c.premium));
  controller->UseConsumable(Make<CoinMagnet>(10.0f));
  Frame();
  for (size_t i = 0; i < placed.size(); ++i) EXPECT_EQ(Pulled(placed[i]), cases[i].caught) << "case " << i;

  // The body pulls what it caught at 10 units a second.
  const float before = glm::length(placed[0]->transform()->position() - body->transform()->position());
  Frames(3);
  EXPECT_NEAR(glm::length(placed[0]->transform()->position() - body->transform()->position()), before - 1.0f, 0.05f);
}

TEST_F(PowerupTest, TheMagnetTakesTwentyAFrameAndTheRestLater) {
  Standing();
  std::vector<GameObject*> placed;
  for (int i = 0; i < 25; ++i)
    placed.push_back(Fishbone({(i % 2 ? 1.0f : -1.0f) * (6.0f + 0.4f * static_cast<float>(i)), 0.0f, 0.0f}));
  controller->UseConsumable(Make<CoinMagnet>(10.0f));
  Frame();
  EXPECT_EQ(body->magnetCoins->size(), 20u);
  Frame();
  EXPECT_EQ(body->magnetCoins->size(), 25u);
  for (GameObject* f : placed) EXPECT_TRUE(Pulled(f));
}

TEST_F(PowerupTest, TheDoublerDoublesTheMultiplierOnceAndStopsWithItsEnd) {
  Build(true);
  RunUntilMoving();
  Frames(30 * 12);  // well into the multiplier steps
  auto plain = [&] { return 1 + static_cast<int>(std::floor(track->speedRatio() * static_cast<float>(track->speedStep))); };
  ASSERT_GT(plain(), 1);
  engine::Handle<Score2Multiplier> first(Make<Score2Multiplier>(3.0f));
  controller->UseConsumable(first.get());
  Frames(2);
  EXPECT_EQ(track->multiplier(), 2 * plain());

  // A second one while the first runs: the first starts over, the second is discarded.
  Frames(30);
  engine::Handle<Score2Multiplier> second(Make<Score2Multiplier>(3.0f));
  controller->UseConsumable(second.get());
  Frames(2);
  EXPECT_EQ(track->multiplier(), 2 * plain());
  EXPECT_EQ(track->modifyMultiply.size(), 1u);
  EXPECT_EQ(controller->consumables().size(), 1u);
  EXPECT_FALSE(second);
  EXPECT_LT(first->timeActive(), 0.2f);

  ASSERT_TRUE(RunUntil([&] { return !first; }, 30 * 4));
  Frame();
  EXPECT_EQ(track->multiplier(), plain());
  EXPECT_TRUE(track->modifyMultiply.empty());
}

TEST_F(PowerupTest, TheExtraLifeGivesALifeOrTenFishbones) {
  struct Case {
    int lives;
    int livesAfter;
    int fishbones;  // into the run's count and the player's purse
  };
  Build(true);
  RunUntilMoving();
  for (const Case& c : {Case{2, 3, 0}, Case{3, 3, 10}, Case{1, 2, 0}}) {
    SCOPED_TRACE(c.lives);
    controller->setCurrentLife(c.lives);
    const int coins = controller->coins(), purse = PlayerData::instance()->coins;
    controller->UseConsumable(Make<ExtraLife>(0.5f));
    Frames(2);
    EXPECT_EQ(controller->currentLife(), c.livesAfter);
    EXPECT_EQ(controller->coins() - coins, c.fishbones);
    EXPECT_EQ(PlayerData::instance()->coins - purse, c.fishbones);
    ASSERT_TRUE(RunUntil([&] { return controller->consumables().empty(); }, 40));
  }
}

TEST_F(PowerupTest, AHeldExtraLifeWaitsWhileTheLivesAreFull) {
  Build(true);
  RunUntilMoving();
  ExtraLife* held = Make<ExtraLife>(0.5f);
  controller->inventory = held;
  controller->UseInventory();
  EXPECT_EQ(controller->inventory.get(), held);  // three of three: kept
  EXPECT_TRUE(controller->consumables().empty());
  controller->setCurrentLife(2);
  controller->UseInventory();
  EXPECT_EQ(controller->inventory.get(), nullptr);
  Frames(2);
  EXPECT_EQ(controller->currentLife(), 3);
}

TEST_F(PowerupTest, InvincibilityHoldsPastAShorterOneAndAnObstacleInTheGapStillMisses) {
  Build(true);
  RunUntilMoving();
  engine::Handle<Invincibility> star(Make<Invincibility>(2.0f));
  controller->UseConsumable(star.get());
  Frames(2);
  EXPECT_TRUE(body->isInvincible());
  // A hit's short invincibility ends while the star still runs: the flag it clears comes
  // back with the star's next tick, and an obstacle met in the frame between costs nothing.
  body->SetInvincible(0.2f);
  ASSERT_TRUE(RunUntil([&] { return !body->isInvincible(); }, 30));
  const int lives = controller->currentLife();
  RecordingObstacle* block = PlaceObstacle(controller->currentLane(), 0.0f);  // overlapping at once
  Frames(2);
  EXPECT_TRUE(body->isInvincible());
  EXPECT_EQ(controller->currentLife(), lives);
  EXPECT_EQ(block->impacts, 0);
  ASSERT_TRUE(RunUntil([&] { return !star; }, 30 * 3));
  Frame();
  EXPECT_FALSE(body->isInvincible());
}

TEST_F(PowerupTest, WhenInvincibilityEndsTheOtherPowerupsSoundPlaysAgain) {
  Build(true);
  RunUntilMoving();
  engine::AudioSource* source = controller->powerupSource.get();
  ASSERT_NE(source, nullptr);
  const engine::AudioClipPtr hum = Clip("hum"), shimmer = Clip("shimmer");
  controller->UseConsumable(Make<CoinMagnet>(10.0f, hum));
  Frame();
  EXPECT_EQ(source->clip, hum);
  EXPECT_TRUE(source->isPlaying());
  engine::Handle<Invincibility> star(Make<Invincibility>(0.5f, shimmer));
  controller->UseConsumable(star.get());
  Frame();
  EXPECT_EQ(source->clip, shimmer);
  ASSERT_TRUE(RunUntil([&] { return !star; }, 30));
  EXPECT_EQ(source->clip, hum);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(PowerupTest, ActivationEffectsSitOnTheBodyAndGoWhenDone) {
  // Effect templates: a system that plays when shown, looping or a burst of one second.
  for (const bool loop : {true, false}) {
    const char* name = loop ? "LoopingEffect" : "BurstEffect";
    auto* ps = GameObject::CreateTemplate(name)->AddComponent<engine::ParticleSystem>();
    ps->main.loop = loop;
    ps->main.duration = 1.0f;
    ps->playOnAwake = true;
    engine::Addressables::RegisterTemplate(name, ps->gameObject());
  }
  Build(true);
  RunUntilMoving();
  struct Case {
    const char* powerup;
    bool loops;  // a looping effect goes when the power-up ends, a burst when it is over
  };
  for (const Case& c : {Case{"Magnet", true}, Case{"Life", false}}) {
    SCOPED_TRACE(c.powerup);
    Consumable* p = c.loops ? static_cast<Consumable*>(Make<CoinMagnet>(0.5f)) : Make<ExtraLife>(3.0f);
    p->ActivatedParticleReference = engine::AssetReference(c.loops ? "LoopingEffect" : "BurstEffect");
    controller->UseConsumable(p);
    Frames(3);
    engine::ParticleSystem* effect = nullptr;
    for (int i = 0; i < body->transform()->childCount(); ++i)
      if (auto* ps = body->transform()->GetChild(i)->gameObject()->GetComponent<engine::ParticleSystem>(); ps && ps != body->koParticle.get())
        effect = ps;
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->main.loop, c.loops);
    EXPECT_TRUE(effect->isPlaying());
    engine::Handle<engine::ParticleSystem> h(effect);
    // The magnet ends after half a second; the burst lasts a second of its own, while the
    // life it came with runs on.
    Frames(45);
    EXPECT_FALSE(h);
    EXPECT_EQ(controller->consumables().empty(), c.loops);
    ASSERT_TRUE(RunUntil([&] { return controller->consumables().empty(); }, 120));
  }
}

}  // namespace
