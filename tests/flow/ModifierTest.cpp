// The run modifiers in the real runner scene: a run of limited length, the weekly seed and a
// single life each end in the loadout; the plain modifier lets the popup follow.

#include <memory>

#include "character/CharacterInputController.h"
#include "flow/GameManager.h"
#include "flow/GameState.h"
#include "flow/LimitedLengthRun.h"
#include "flow/SeededRun.h"
#include "flow/SingleLifeRun.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/FakeState.h"
#include "support/RunnerFixture.h"
#include "track/TrackManager.h"

using namespace runner_test;

namespace {

class ModifierTest : public RunnerFixture {
 protected:
  // Builds the scene with `m` handed to the run state before it is entered.
  void StartWith(std::shared_ptr<Modifier> m) {
    beforeEnable = [this, m] { parts.game->currentModifier = m; };
    Build(true, 5);
  }
  bool BackInTheLoadout() const { return manager->topState() == loadout; }
  int WhiteHearts() const {
    int n = 0;
    for (int i = 0; i < 3; ++i)
      n += game->lifeRectTransform->transform()->GetChild(i)->gameObject()->GetComponent<engine::Image>()->color ==
           engine::Color::white();
    return n;
  }
};

TEST_F(ModifierTest, ALimitedLengthRunEndsAtItsDistanceAndReturnsToTheLoadout) {
  StartWith(std::make_shared<LimitedLengthRun>(30.0f));
  RunUntilMoving();
  float atDeath = -1;
  ASSERT_TRUE(RunUntil([&] {
    if (controller->currentLife() == 0 && atDeath < 0) atDeath = track->worldDistance();
    return atDeath >= 0;
  }, 300));
  EXPECT_GE(atDeath, 30.0f);
  EXPECT_LT(atDeath, 30.0f + 2 * track->speed() * kFrame);
  Frames(static_cast<int>(1.9f / kFrame));
  EXPECT_FALSE(BackInTheLoadout());
  Frames(static_cast<int>(0.3f / kFrame));
  EXPECT_TRUE(BackInTheLoadout());
  EXPECT_FALSE(Shown(game->gameOverPopup.get()));
  EXPECT_EQ(gameOver->entered, 0);
}

TEST_F(ModifierTest, TheWeeklySeedChangesEverySevenDaysOfTheYear) {
  struct Case {
    int day, seed;
  };
  for (Case c : {Case{1, 0}, Case{6, 0}, Case{7, 1}, Case{13, 1}, Case{14, 2}, Case{366, 52}})
    EXPECT_EQ(SeededRun(c.day).seed(), c.seed) << "day " << c.day;
}

TEST_F(ModifierTest, ASeededRunFixesTheTrackSeedAndEndsInTheLoadout) {
  auto seeded = std::make_shared<SeededRun>(20);
  StartWith(seeded);
  EXPECT_EQ(track->trackSeed(), 2);
  RunUntilMoving();
  controller->setCurrentLife(0);
  Frames(static_cast<int>(2.2f / kFrame));
  EXPECT_TRUE(BackInTheLoadout());
  EXPECT_FALSE(Shown(game->gameOverPopup.get()));
}

TEST_F(ModifierTest, ASingleLifeRunCutsLivesToOneAfterTheFirstTick) {
  StartWith(std::make_shared<SingleLifeRun>());
  ASSERT_TRUE(RunUntil([&] { return track->isLoaded(); }, 30));
  Frame();  // the first loaded tick: the screen is drawn before the modifier's tick
  EXPECT_EQ(WhiteHearts(), 3);
  EXPECT_EQ(controller->currentLife(), 1);
  Frame();
  EXPECT_EQ(WhiteHearts(), 1);
  RunUntilMoving();
  EXPECT_EQ(WhiteHearts(), 1);
  controller->setCurrentLife(3);  // an extra life, say
  Frame();
  EXPECT_EQ(WhiteHearts(), 3);
  Frame();
  EXPECT_EQ(WhiteHearts(), 1);
  controller->setCurrentLife(0);
  Frames(static_cast<int>(2.2f / kFrame));
  EXPECT_TRUE(BackInTheLoadout());
}

TEST_F(ModifierTest, ThePlainModifierLetsThePopupFollow) {
  StartWith(std::make_shared<Modifier>());
  RunUntilMoving();
  controller->setCurrentLife(0);
  Frames(static_cast<int>(2.2f / kFrame));
  EXPECT_TRUE(Shown(game->gameOverPopup.get()));
  EXPECT_FALSE(BackInTheLoadout());
}

}  // namespace
