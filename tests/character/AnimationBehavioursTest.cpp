// The two behaviours on the character's animation states: RandomAnimation picks a variant on
// entry from the global generator; RestartRunning restarts the track when the hit state is
// left, unless the character is dead.

#include <set>

#include "character/Character.h"
#include "character/CharacterInputController.h"
#include "character/RandomAnimation.h"
#include "character/RestartRunning.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorState.h"
#include "platform/app/Random.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "support/RunnerFixture.h"
#include "track/TrackManager.h"

using namespace runner_test;

namespace {

TEST(RandomAnimationTest, EachEntryDrawsAVariantFromTheGlobalGenerator) {
  engine::Engine e;
  auto ctrl = std::make_shared<engine::AnimatorController>("c");
  ctrl->AddInteger("Variant", -1);
  engine::AnimatorState* idle = ctrl->AddState("Idle");
  ctrl->AddState("Other");
  idle->AddStateMachineBehaviour<RandomAnimation>("Variant", 3);
  auto* animator = GameObject::Create("Model")->AddComponent<engine::Animator>();
  animator->setController(ctrl);

  auto draws = [&](int32_t seed) {
    engine::Random::InitState(seed);
    std::vector<int> seen;
    for (int i = 0; i < 30; ++i) {
      animator->Play("Idle");
      e.Frame(kFrame);
      seen.push_back(animator->GetInteger("Variant"));
      animator->Play("Other");
      e.Frame(kFrame);
    }
    return seen;
  };
  const std::vector<int> first = draws(5);
  EXPECT_EQ(std::set<int>(first.begin(), first.end()), (std::set<int>{0, 1, 2}));
  EXPECT_EQ(draws(5), first);  // a seeded run stays repeatable
}

class RestartRunningTest : public RunnerFixture {};

TEST_F(RestartRunningTest, LeavingTheHitStateRestartsTheTrackAtItsLowestSpeedUnlessDead) {
  Build(true);
  RunUntilMoving();
  Frames(60);
  engine::Animator* animator = controller->character->animator.get();
  for (bool dead : {true, false}) {
    SCOPED_TRACE(dead ? "dead" : "alive");
    controller->StopMoving();
    animator->SetBool("Dead", dead);
    animator->Play("Hit");
    Frame();
    animator->Play("Run");  // leaves the hit state
    Frame();
    EXPECT_EQ(track->isMoving(), !dead);
    EXPECT_EQ(controller->isRunning(), !dead);
    if (!dead) {
      EXPECT_LT(track->speed(), track->minSpeed + 0.05f);
    }
  }
}

}  // namespace
