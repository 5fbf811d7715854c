// Missions in a run (the runner scene with the fixture's own obstacles: "LowBar" across every
// lane, "Barrier" in one): the barriers the character jumps are found under it by the
// physics world, a mission completed during the run is named on the run screen, and the
// progress is in the save once the run is over.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "character/CharacterCollider.h"
#include "flow/BetweenRunsFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Text.h"
#include "progress/BarrierJumpMission.h"
#include "progress/SingleRunMission.h"

using namespace between_runs_test;

namespace {

class MissionRunTest : public BetweenRunsFixture {
 protected:
  // `name` in `lane`, `ahead` units in front of the body, on the road.
  GameObject* Place(const char* name, int lane, float ahead) {
    auto* tmpl = static_cast<GameObject*>(engine::Addressables::Peek(name));
    GameObject* go = engine::Instantiate(tmpl);
    go->transform()->setPosition({LaneX(lane), 0, BodyZ() + ahead});
    OnTheRoad(go);
    return go;
  }
  // Jumps `lead` seconds before the body's front reaches the obstacle's front, then runs on
  // until it is well behind.
  void JumpOver(GameObject* obstacle, float lead = 0.25f) {
    auto gap = [&] {
      return obstacle->GetComponentInChildren<engine::BoxCollider>()->bounds().min().z - BodyZ() -
             body->collider()->size().z / 2;
    };
    ASSERT_TRUE(RunUntil([&] { return gap() <= track->speed() * lead; }, 300));
    SwipeUp();
    ASSERT_TRUE(RunUntil([&] { return gap() < -3.0f; }, 300));
  }
  static MissionBase* Mission(size_t i) { return PlayerData::instance()->missions[i].get(); }
};

TEST_F(MissionRunTest, BarriersJumpedAcrossEveryLaneCountOnceEach) {
  BuildMenus(true, 0, [](PlayerData& p) {
    p.missions.clear();
    auto jumps = std::make_unique<BarrierJumpMission>();
    jumps->max = 20;
    jumps->reward = 1;
    p.missions.push_back(std::move(jumps));
    p.CheckMissionsCount();
  });
  IntoRun();
  const int lives = controller->currentLife();
  JumpOver(Place("LowBar", 1, 8.0f));
  EXPECT_FLOAT_EQ(Mission(0)->progress, 1.0f);
  // A barricade in one lane jumped over counts nothing.
  JumpOver(Place("Barrier", controller->currentLane(), 8.0f));
  EXPECT_FLOAT_EQ(Mission(0)->progress, 1.0f);
  JumpOver(Place("LowBar", 1, 8.0f));
  EXPECT_FLOAT_EQ(Mission(0)->progress, 2.0f);
  // A barricade in the next lane, run past without a jump, is not jumped over.
  GameObject* beside = Place("Barrier", 0, 6.0f);
  (void)beside;
  Frames(40);
  EXPECT_FLOAT_EQ(Mission(0)->progress, 2.0f);
  EXPECT_EQ(controller->currentLife(), lives) << "every jump cleared its obstacle";
}

TEST_F(MissionRunTest, AMissionCompletedInTheRunIsNamedAndItsProgressSaved) {
  BuildMenus(true, 0, [](PlayerData& p) {
    p.missions.clear();
    for (float target : {20.0f, 2000.0f}) {
      auto run = std::make_unique<SingleRunMission>();
      run->max = target;
      run->reward = 1;
      p.missions.push_back(std::move(run));
    }
  });
  IntoRun();
  // The banner is there all along, clear until a mission is complete.
  const auto clear = [&] { return game->missionBannerText->color.a == 0.0f; };
  EXPECT_FALSE(game->isMissionBannerShowing());
  EXPECT_TRUE(clear());
  ASSERT_TRUE(RunUntil([&] { return Mission(0)->isComplete(); }, 300));
  Frame();
  ASSERT_TRUE(game->isMissionBannerShowing());
  EXPECT_FALSE(clear());
  EXPECT_EQ(game->missionBannerText->text, "Mission complete!\nRun 20m in a single run");
  // The banner goes after its seconds.
  Frames(static_cast<int>(game->missionBannerSeconds * 30) + 2);
  EXPECT_FALSE(game->isMissionBannerShowing());
  EXPECT_TRUE(clear());

  ToPopup();
  game->GameOver();
  const float run = track->worldDistance();
  PlayerData::Create();  // the file, as saved on the result screen's entry
  EXPECT_FLOAT_EQ(Mission(0)->progress, run);
  EXPECT_FLOAT_EQ(Mission(1)->progress, run);
  EXPECT_TRUE(Mission(0)->isComplete());
}

}  // namespace
