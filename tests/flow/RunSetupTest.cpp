// Putting a run together and taking it apart: the selected character's model under the
// body and the camera under the rig, the controller made ready, a character that cannot be
// loaded, a track manager without its spawner, and the teardown that releases the model
// and gives an unused power-up back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "character/Character.h"
#include "character/CharacterCollider.h"
#include "character/CharacterInputController.h"
#include "character/Consumable.h"
#include "flow/RunSetup.h"
#include "platform/app/Debug.h"
#include "platform/assets/Addressables.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "progress/PlayerData.h"
#include "support/TestPowerup.h"
#include "support/TrackFixture.h"
#include "track/TrackManager.h"
#include "track/TrackSegment.h"
#include "track/TrackSpawner.h"

using namespace track_test;

namespace {

// Adds nothing to RunFixture; the class only gives these cases a suite name of their own.
class RunSetupTest : public RunFixture {};


TEST_F(RunSetupTest, AFreshRunPutsTheCharacterUnderTheBodyAndTheCameraUnderTheRig) {
  Build();
  // Coins, premium, life and the rig all get values a fresh run must not have, so the checks after
  // StartRun can pass only if the run really resets them.
  controller->setCoins(7);
  controller->setPremium(2);
  controller->setCurrentLife(0);
  rig->SetActive(false);
  StartRun();
  Character* model = controller->character.get();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->characterName, "Alley Tom");
  // The character must be an instance made for this run, not the registered template itself.
  EXPECT_FALSE(model->gameObject()->isTemplate());
  EXPECT_EQ(model->transform()->parent(), body->transform());
  EXPECT_TRUE(Near(model->transform()->localPosition(), Vector3(0.0f)));
  EXPECT_EQ(cameraObject->transform()->parent(), rig->transform());
  // World position is compared here, so moving the camera under the rig has to preserve where it
  // stands rather than its local offset.
  EXPECT_TRUE(Near(cameraObject->transform()->position(), kCameraStart)) << "it keeps its place";
  EXPECT_EQ(controller->trackManager.get(), track);
  EXPECT_TRUE(rig->activeSelf());
  EXPECT_EQ(controller->coins(), 0);
  EXPECT_EQ(controller->premium(), 0);
  EXPECT_EQ(controller->currentLife(), controller->maxLife);
  EXPECT_EQ(controller->currentLane(), CharacterInputController::k_StartingLane);
  EXPECT_FALSE(controller->isRunning());  // until the countdown is over
}

TEST_F(RunSetupTest, ACharacterThatCannotBeLoadedLeavesTheRunUnloaded) {
  Build();
  engine::Addressables::SetFailing("Alley Tom");
  track->setTrackSeed(3);
  host->StartCoroutine(RunSetup::Begin(track));
  Frames(5);
  EXPECT_FALSE(track->isLoaded());
  EXPECT_TRUE(engine::Debug::Logged(engine::LogLevel::Warning, "Unable to load character Alley Tom."));
  EXPECT_FALSE(track->gameObject()->activeSelf());
  EXPECT_FALSE(controller->character);
  EXPECT_EQ(cameraObject->transform()->parent(), nullptr);
}

TEST_F(RunSetupTest, ATrackManagerWithoutItsSpawnerLeavesTheRunUnloaded) {
  Build();
  engine::Object::Destroy(spawner);
  e.Frame(kFrame);
  ASSERT_EQ(track->spawner(), nullptr);
  host->StartCoroutine(RunSetup::Begin(track));
  Frames(5);
  EXPECT_FALSE(track->isLoaded());
  EXPECT_FALSE(track->gameObject()->activeSelf());
  EXPECT_TRUE(track->segments().empty());
}

TEST_F(RunSetupTest, EndTearsTheRunDownAndGivesAnUnusedPowerUpBack) {
  Build();
  StartRun();
  RunUntilMoving();
  Frames(10);
  GameObject* carried = GameObject::Create("Magnet");
  controller->inventory = carried->AddComponent<testing_support::TestPowerup>();  // a magnet
  PlayerData* player = PlayerData::instance();
  const int stock = player->consumables[ConsumableType::COIN_MAG];
  std::vector<engine::Handle<TrackSegment>> segments = track->segments();
  engine::Handle<Character> model(controller->character.get());
  engine::Handle<GameObject> carriedHandle(carried);
  ASSERT_TRUE(model);

  RunSetup::End(track);
  EXPECT_TRUE(track->segments().empty());
  EXPECT_EQ(spawner->spawnedSegments(), 0);
  EXPECT_FALSE(track->gameObject()->activeSelf());
  EXPECT_FALSE(rig->activeSelf());
  EXPECT_EQ(cameraObject->transform()->parent(), nullptr);
  EXPECT_TRUE(Near(cameraObject->transform()->position(), kCameraStart));
  EXPECT_EQ(player->consumables[ConsumableType::COIN_MAG], stock + 1);
  EXPECT_FALSE(controller->inventory);
  EXPECT_FALSE(controller->character);
  e.Frame(kFrame);
  for (const auto& s : segments) EXPECT_FALSE(s);
  EXPECT_FALSE(model);
  EXPECT_FALSE(carriedHandle);
  // The score and distances stay for the result screen.
  EXPECT_GT(track->worldDistance(), 0.0f);
  EXPECT_TRUE(track->isLoaded());
  // The stock was saved.
  player->consumables.clear();
  player->Read();
  EXPECT_EQ(player->consumables[ConsumableType::COIN_MAG], stock + 1);
}

}  // namespace
