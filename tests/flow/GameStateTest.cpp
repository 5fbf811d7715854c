// The run state in the real runner scene, frame by frame: loading, the countdown digit, the
// counters and hearts, power-up icons, pause and resume, application pause and focus loss,
// the death wait, the second-chance popup and its single choice, the second chance and the
// death after it, and quitting.

#include <cmath>
#include <string>
#include <vector>

#include "character/Character.h"
#include "character/CharacterCollider.h"
#include "character/CharacterInputController.h"
#include "character/Consumable.h"
#include "flow/GameManager.h"
#include "flow/GameState.h"
#include "menus/PowerupIcon.h"
#include "platform/animation/Animator.h"
#include "platform/app/Debug.h"
#include "platform/assets/Addressables.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawItem.h"
#include "platform/ui/UiSystem.h"
#include "progress/PlayerData.h"
#include "support/FakeState.h"
#include "support/RunnerFixture.h"
#include "track/TrackManager.h"
#include "track/TrackSpawner.h"

using namespace runner_test;
using engine::Time;

namespace {

// Drives a real run through the fixture one frame at a time and compares the state's widgets with
// the controller, track and player data behind them. Tests that call Start() begin on a moving
// track, while those that call Build() themselves begin during loading or the countdown. Die()
// then leads a run into its end sequence. Values set on the controller reach the screen only with
// the next Frame(), so a frame stands between a change and its check. Delays and failures set on
// Addressables must precede Build() and are cleared at the end of the test. The small boost
// declared first makes the end of a power-up countable.
class TestBoost final : public Consumable {
  ENGINE_COMPONENT(TestBoost)
 public:
  // Static because the boost object is released after it ends, and the count has to be readable
  // after that. It carries over between uses, so a test sets it to 0 before waiting on it.
  static inline int s_Ended = 0;
  ConsumableType GetConsumableType() const override { return ConsumableType::SCORE_MULTIPLAYER; }
  std::string GetConsumableName() const override { return "Boost"; }
  int GetPrice() const override { return 1; }
  int GetPremiumCost() const override { return 0; }
  // Counts the call, then lets the base class do its own ending work, so the boost ends like any
  // other consumable.
  void Ended(CharacterInputController* c) override {
    ++s_Ended;
    Consumable::Ended(c);
  }
};

class GameStateTest : public RunnerFixture {
 protected:
  // Plays through loading and the countdown, so the caller gets a track that already moves. The
  // true passed to Build() means the tutorial is done, and premium is the stock the player starts
  // with.
  void Start(int32_t premium = 0) {
    Build(true, premium);
    RunUntilMoving();
  }
  const std::string& TextOf(const engine::Handle<engine::Text>& t) const { return t->text; }
  // Needs both the frozen clock and the silenced audio. A false result therefore says only that at
  // least one of them is running; the quit test checks the two separately.
  bool Paused() const { return Time::timeScale() == 0.0f && engine::AudioListener::pause(); }
  // Lives to 0, then frames until the end-of-run sequence has begun.
  void Die() {
    // The state notices the missing lives in its own tick, so the end of the run needs at least a
    // frame. A failed ASSERT in this helper leaves only the helper, not the calling test.
    controller->setCurrentLife(0);
    ASSERT_TRUE(RunUntil([&] { return game->isFinished(); }, 5));
  }
  // Reads the flag that drives the death animation. A character without an animator counts as not
  // dead.
  bool Dead() const {
    auto* a = controller->character->animator.get();
    return a && a->GetBool("Dead");
  }
};

TEST_F(GameStateTest, TheFirstRunTicksNothingWhileItsTrackLoads) {
  engine::Addressables::SetDelay("Alley Tom", 20);
  Build(true);
  Frames(3);
  ASSERT_FALSE(track->isLoaded());
  controller->setCurrentLife(0);
  controller->setCoins(5);
  Frames(5);
  EXPECT_FALSE(game->isFinished());
  EXPECT_EQ(TextOf(game->coinText), "0");
  ASSERT_TRUE(RunUntil([&] { return track->isLoaded(); }, 40));
  Frames(2);
  EXPECT_EQ(controller->currentLife(), 3);  // set up afresh by the track manager
  EXPECT_EQ(TextOf(game->coinText), "0");
}

TEST_F(GameStateTest, TheCountdownDigitGrowsWithinEachSecondAndVanishesAtTheStart) {
  Build(true);
  auto* rect = game->countdownText->rectTransform();
  std::string digits;
  bool checked = false;
  // The screen is refreshed in the state's tick, before the countdown task steps: it shows
  // the value the countdown had when the frame began.
  for (int i = 0; i < 300 && !track->isMoving(); ++i) {
    // Both values are taken before the frame, because the digit on screen afterwards was made from
    // them and not from the stepped countdown.
    const float t = track->timeToStart();
    const bool loaded = track->isLoaded();
    Frame();
    // A negative time means that no countdown is running, so there is no digit to compare.
    if (!loaded || t < 0) continue;
    const std::string digit = TextOf(game->countdownText);
    // With t = 4.25 the digit is ceil(4.25) = 5 and the scale is 4 - 4.25 + 1 = 0.75. At t = 4.0
    // the 5 has become a 4 at full scale, and just below that the 4 starts again near 0.
    EXPECT_EQ(digit, std::to_string(static_cast<int>(std::ceil(t))));
    EXPECT_NEAR(rect->localScale().x, std::floor(t) - t + 1, 1e-5f);
    EXPECT_EQ(rect->localScale().x, rect->localScale().y);
    // Adds a digit only when it differs from the last one, so many frames of the same second leave
    // a single character and the whole countdown reads as one string.
    if (digits.empty() || digits.back() != digit[0]) digits += digit;
    checked = true;
  }
  // Guards against a loop that skipped each frame and so compared nothing.
  ASSERT_TRUE(checked);
  EXPECT_EQ(digits, "54321");
  Frame();
  // The text disappears by its scale going to zero, not by being emptied.
  EXPECT_EQ(rect->localScale(), Vector3(0.0f));
}

TEST_F(GameStateTest, TheCountersAndHeartsShowTheRun) {
  Start();
  // Lets the run cover some ground first, so that score and distance are compared after real
  // movement.
  Frames(45);
  controller->setCoins(12);
  controller->setPremium(3);
  Frame();
  EXPECT_EQ(TextOf(game->coinText), "12");
  EXPECT_EQ(TextOf(game->premiumText), "3");
  EXPECT_EQ(TextOf(game->scoreText), std::to_string(track->score()));
  EXPECT_EQ(TextOf(game->multiplierText), "x " + std::to_string(track->multiplier()));
  // The distance is rounded down to whole metres: 12.9 is shown as "12m".
  EXPECT_EQ(TextOf(game->distanceText),
            std::to_string(static_cast<int>(std::floor(track->worldDistance()))) + "m");

  engine::Transform* hearts = game->lifeRectTransform->transform();
  // Stops at 1, since 0 lives would finish the run. With 2 lives, hearts 0 and 1 are white and
  // heart 2 is black.
  for (int lives : {3, 2, 1}) {
    controller->setCurrentLife(lives);
    Frame();
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(hearts->GetChild(i)->gameObject()->GetComponent<engine::Image>()->color,
                i < lives ? engine::Color::white() : engine::Color::black())
          << lives << " lives, heart " << i;
  }
}

TEST_F(GameStateTest, AHeldPowerUpShowsItsIconAndActiveOnesGetTimerIcons) {
  Start();
  // The icon's parent is what gets switched on and off, so the checks look at the holder and not
  // at the icon itself.
  GameObject* holder = game->inventoryIcon->transform()->parent()->gameObject();
  EXPECT_FALSE(holder->activeSelf());
  GameObject* carried = GameObject::Create("Carried");
  auto* boost = carried->AddComponent<TestBoost>();
  boost->icon = engine::Sprite::Create(engine::Texture2D::Create(4, 4), engine::Rect(0, 0, 4, 4));
  boost->duration = 0.5f;
  controller->inventory = boost;
  Frame();
  EXPECT_TRUE(holder->activeSelf());
  EXPECT_EQ(game->inventoryIcon->sprite, boost->icon);

  // Used: it leaves the inventory, gets a timer icon in the power-up zone, and in the frame
  // its time runs out it is ended, released and loses its icon.
  controller->UseInventory();
  Frame();
  EXPECT_FALSE(holder->activeSelf());
  ASSERT_EQ(game->powerupIcons().size(), 1u);
  // Handles, unlike raw pointers, can still be tested after their object is gone; the last checks
  // of this test rely on that.
  engine::Handle<PowerupIcon> icon = game->powerupIcons()[0];
  EXPECT_EQ(icon->linkedConsumable.get(), boost);
  EXPECT_EQ(icon->transform()->parent(), game->powerupZone->transform());
  engine::Handle<TestBoost> h(boost);
  TestBoost::s_Ended = 0;
  // The lists are checked in the very frame in which the boost ended, without another step
  // between.
  ASSERT_TRUE(RunUntil([&] { return TestBoost::s_Ended == 1; }, 30));
  EXPECT_TRUE(controller->consumables().empty());
  EXPECT_TRUE(game->powerupIcons().empty());
  Frame();
  // A further frame must not end the boost a second time, and by then both the boost and its icon
  // have been released.
  EXPECT_EQ(TestBoost::s_Ended, 1);
  EXPECT_FALSE(h);
  EXPECT_FALSE(icon);
}

TEST_F(GameStateTest, PauseFreezesTheRunAndResumeGoesOn) {
  Start();
  // The argument decides only whether the menu appears; the rest of the pause is the same. Each
  // pass resumes at its end, so the next one starts from a running track.
  for (bool menu : {true, false}) {
    game->Pause(menu);
    EXPECT_TRUE(Paused());
    EXPECT_FALSE(track->isMoving());
    EXPECT_EQ(Shown(game->pauseMenu.get()), menu);
    EXPECT_FALSE(Shown(game->wholeUI.get()));
    EXPECT_FALSE(Shown(game->pauseButton.get()));
    const float d = track->worldDistance();
    Frames(10);
    // Exact equality is meant: a frozen run must not creep forward even by a rounding step.
    EXPECT_EQ(track->worldDistance(), d);
    game->Resume();
    EXPECT_FALSE(Paused());
    EXPECT_TRUE(track->isMoving());
    EXPECT_TRUE(Shown(game->wholeUI.get()));
    EXPECT_TRUE(Shown(game->pauseButton.get()));
    EXPECT_FALSE(Shown(game->pauseMenu.get()));
    Frame();
    EXPECT_GT(track->worldDistance(), d);
  }
}

TEST_F(GameStateTest, PausingDuringTheCountdownHidesItsDigitUntilTheRunResumes) {
  Build(true);
  // Searches what the UI system really draws for the text's id, so a digit hidden by any means
  // counts as hidden, even if its object stays active.
  auto drawn = [&](const engine::Handle<engine::Text>& t) {
    for (const engine::UiDrawItem& item : e.System<engine::UiSystem>().drawList())
      if (item.graphic == t->id()) return true;
    return false;
  };
  // Below 4 seconds the countdown is well under way but still has time left for the pause and the
  // resume.
  ASSERT_TRUE(RunUntil([&] { return track->isLoaded() && track->timeToStart() < 4.0f; }, 120));
  Frame();
  ASSERT_TRUE(drawn(game->countdownText));
  const float t = track->timeToStart();
  game->pauseButton->Press();
  Frames(3);
  EXPECT_TRUE(Shown(game->pauseMenu.get()));
  EXPECT_FALSE(drawn(game->countdownText)) << "the digit shows through the pause menu";
  EXPECT_EQ(track->timeToStart(), t);  // and the countdown waits
  game->Resume();
  Frame();
  EXPECT_TRUE(drawn(game->countdownText));
  EXPECT_LT(track->timeToStart(), t);
}

TEST_F(GameStateTest, ThePauseButtonAndTheEscapeKeyPauseAndResume) {
  Start();
  game->pauseButton->Press();
  EXPECT_TRUE(Paused());
  // The same key works both ways: here it resumes the run that the button paused, and the next
  // press pauses it again.
  Press(engine::KeyCode::Escape);
  EXPECT_FALSE(Paused());
  Press(engine::KeyCode::Escape);
  EXPECT_TRUE(Shown(game->pauseMenu.get()));
}

TEST_F(GameStateTest, ThePopupTakesItsChoiceFromKeysToo) {
  Start(5);
  Die();
  ASSERT_TRUE(RunUntil([&] { return Shown(game->gameOverPopup.get()); }, 90));
  // Return takes the purchase here: the run becomes a rerun and the stock falls from 5 to 5 - 3 =
  // 2.
  Press(engine::KeyCode::Return);
  EXPECT_TRUE(track->isRerun());
  EXPECT_EQ(PlayerData::instance()->premium, 2);
}

// The arrows (or the d-pad) move a highlight over the pause menu's and the second-chance
// popup's buttons; Return (or A) presses the highlighted one, the first until one moves.
struct MenuKeysCase {
  const char* name;
  bool popup;  // the second-chance popup, else the pause menu (opened with Escape)
  int32_t premium;
  std::vector<engine::KeyCode> keys;
  bool toResult;  // the run left for the result screen ("GameOver")
  bool toLoadout;
};
void PrintTo(const MenuKeysCase& c, std::ostream* os) { *os << c.name; }

class MenuKeysTest : public GameStateTest, public testing::WithParamInterface<MenuKeysCase> {};

TEST_P(MenuKeysTest, TheHighlightedButtonIsPressed) {
  using K = engine::KeyCode;
  const MenuKeysCase& c = GetParam();
  Start(c.premium);
  if (c.popup) {
    Die();
    ASSERT_TRUE(RunUntil([&] { return Shown(game->gameOverPopup.get()); }, 90));
  } else {
    Press(K::Escape);
    ASSERT_TRUE(Shown(game->pauseMenu.get()));
  }
  for (K k : c.keys) Press(k);
  EXPECT_EQ(manager->topState() == gameOver, c.toResult);
  EXPECT_EQ(manager->topState() == loadout, c.toLoadout);
  if (!c.toResult && !c.toLoadout) {
    EXPECT_FALSE(Paused()) << "the run goes on";
    EXPECT_FALSE(Shown(game->pauseMenu.get()));
  }
}

using K = engine::KeyCode;
INSTANTIATE_TEST_SUITE_P(
    Keys, MenuKeysTest,
    testing::Values(MenuKeysCase{"ReturnResumes", false, 0, {K::Return}, false, false},
                    MenuKeysCase{"DownReturnQuitsTheRun", false, 0, {K::DownArrow, K::Return}, false, true},
                    MenuKeysCase{"DownTwiceWrapsToResume", false, 0, {K::DownArrow, K::DownArrow, K::Return}, false,
                                 false},
                    MenuKeysCase{"GamepadBResumes", false, 0, {K::JoystickButton1}, false, false},
                    MenuKeysCase{"DpadAndAQuitTheRun", false, 0, {K::JoystickDpadDown, K::JoystickButton0}, false,
                                 true},
                    MenuKeysCase{"PopupUpWrapsToGiveUp", true, 5, {K::UpArrow, K::Return}, true, false},
                    MenuKeysCase{"PopupReturnGivesUpWithoutThePremium", true, 0, {K::Return}, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameStateTest, TheKeysOnThePauseMenuDoNotSteerTheRunBehindIt) {
  using K = engine::KeyCode;
  Start();
  const int lane = controller->currentLane();
  Press(K::Escape);
  ASSERT_TRUE(Shown(game->pauseMenu.get()));
  for (K k : {K::LeftArrow, K::UpArrow, K::DownArrow, K::A}) Press(k);
  Press(K::Escape);
  ASSERT_FALSE(Paused());
  Frames(5);
  EXPECT_EQ(controller->currentLane(), lane);
  EXPECT_FALSE(controller->isJumping());
  EXPECT_FALSE(controller->isSliding());
  // A gamepad's A presses "Resume" and is no jump as well.
  Press(K::Escape);
  Press(K::JoystickButton0);
  ASSERT_FALSE(Paused());
  EXPECT_FALSE(controller->isJumping());
  // The moves come back with the run.
  Press(K::LeftArrow);
  EXPECT_EQ(controller->currentLane(), lane - 1);
}

TEST_F(GameStateTest, LosingFocusOrTheApplicationPausingPausesTheRunWithItsMenu) {
  Start();
  e.SendApplicationFocus(false);
  EXPECT_TRUE(Paused());
  EXPECT_TRUE(Shown(game->pauseMenu.get()));
  e.SendApplicationFocus(true);
  EXPECT_TRUE(Paused());  // the player resumes, not the focus
  // Back to a running track, so that the application pause is tested by itself and not on a run
  // already paused.
  game->Resume();
  e.SendApplicationPause(true);
  EXPECT_TRUE(Paused());
  game->Resume();
}

TEST_F(GameStateTest, NothingPausesTheDeathWait) {
  Start();
  Die();
  // Three ways to pause are tried after the run has finished, and none may freeze the clock that
  // the wait for the popup depends on.
  game->Pause(true);
  e.SendApplicationFocus(false);
  e.SendApplicationPause(true);
  EXPECT_FALSE(Paused());
  EXPECT_FALSE(Shown(game->pauseMenu.get()));
}

TEST_F(GameStateTest, DeathStopsTheRunAndOffersASecondChanceTwoSecondsLater) {
  Start(5);
  Die();
  EXPECT_FALSE(track->isMoving());
  EXPECT_FALSE(Shown(game->pauseButton.get()));
  EXPECT_TRUE(Shown(body->koParticle.get()));
  Frame();
  EXPECT_TRUE(Dead());
  EXPECT_FALSE(Shown(game->gameOverPopup.get()));
  // The two waits lie on either side of the two-second mark: still closed after about 1.9 seconds,
  // open after about 2.1. The casts drop any part of a frame.
  Frames(static_cast<int>(1.9f / kFrame));
  EXPECT_FALSE(Shown(game->gameOverPopup.get()));
  Frames(static_cast<int>(0.2f / kFrame));
  EXPECT_TRUE(Shown(game->gameOverPopup.get()));
  EXPECT_EQ(TextOf(game->premiumCurrencyOwned), "5");
  EXPECT_TRUE(game->premiumForLifeButton->interactable());
  // The rewarded-video button is hidden every frame after the run has finished.
  game->adsForLifeButton->SetActive(true);
  Frame();
  EXPECT_FALSE(game->adsForLifeButton->activeSelf());
}

// While the character lies dead (the two seconds of the wait and the second-chance popup)
// nothing of the run can be used: the carried power-up stays carried, whether E, Return
// (which also presses the popup's highlighted button), its button or a tap where the button
// was asks for it, and its button is not shown. A second chance gives it back to the player.
struct DeadUseCase {
  const char* name;
  bool atThePopup;  // else in the wait before it
  enum { KeyE, KeyReturn, TheButton, ATap } how;
};
void PrintTo(const DeadUseCase& c, std::ostream* os) { *os << c.name; }

class DeadUseTest : public GameStateTest, public testing::WithParamInterface<DeadUseCase> {};

TEST_P(DeadUseTest, TheCarriedPowerUpStaysCarried) {
  const DeadUseCase& c = GetParam();
  Start(5);
  auto* boost = GameObject::Create("Carried")->AddComponent<TestBoost>();
  boost->icon = engine::Sprite::Create(engine::Texture2D::Create(4, 4), engine::Rect(0, 0, 4, 4));
  boost->duration = 5.0f;
  controller->inventory = boost;
  Frame();
  GameObject* holder = game->inventoryIcon->transform()->parent()->gameObject();
  ASSERT_TRUE(holder->activeInHierarchy());
  const engine::Vector2 buttonAt = holder->GetComponent<engine::RectTransform>()->worldRect().center();
  Die();
  if (c.atThePopup) {
    ASSERT_TRUE(RunUntil([&] { return Shown(game->gameOverPopup.get()); }, 90));
  }
  switch (c.how) {
    case DeadUseCase::KeyE: Press(engine::KeyCode::E); break;
    case DeadUseCase::KeyReturn: Press(engine::KeyCode::Return); break;
    case DeadUseCase::TheButton: holder->GetComponent<engine::Button>()->Press(); break;
    case DeadUseCase::ATap:
      engine::Input::FeedTouchDown(0, buttonAt);
      Frame();
      engine::Input::FeedTouchUp(0, buttonAt);
      Frame();
      break;
  }
  Frame();
  EXPECT_EQ(controller->inventory.get(), boost);
  EXPECT_TRUE(controller->consumables().empty());
  if (!track->isRerun()) {
    EXPECT_FALSE(holder->activeInHierarchy());
  }
  // A second chance (Return at the popup took it: its first button): carried still, shown
  // again, and used as before.
  if (!track->isRerun()) {
    ASSERT_TRUE(RunUntil([&] { return Shown(game->gameOverPopup.get()); }, 90));
    game->PremiumForLife();
  }
  RunUntilMoving();
  Frame();
  EXPECT_TRUE(holder->activeInHierarchy());
  Press(engine::KeyCode::E);
  EXPECT_FALSE(controller->inventory);
  EXPECT_EQ(controller->consumables().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DeadUseTest,
    testing::Values(DeadUseCase{"EInTheWait", false, DeadUseCase::KeyE},
                    DeadUseCase{"ReturnInTheWait", false, DeadUseCase::KeyReturn},
                    DeadUseCase{"TheButtonInTheWait", false, DeadUseCase::TheButton},
                    DeadUseCase{"EAtThePopup", true, DeadUseCase::KeyE},
                    DeadUseCase{"ReturnAtThePopup", true, DeadUseCase::KeyReturn},
                    DeadUseCase{"TheButtonAtThePopup", true, DeadUseCase::TheButton},
                    DeadUseCase{"ATapAtThePopup", true, DeadUseCase::ATap}),
    [](const testing::TestParamInfo<DeadUseCase>& i) { return std::string(i.param.name); });

TEST_F(GameStateTest, BelowThreePremiumTheSecondChanceCannotBeBought) {
  // One short of the price of 3, so the popup still opens but its purchase button is disabled.
  Start(2);
  Die();
  ASSERT_TRUE(RunUntil([&] { return Shown(game->gameOverPopup.get()); }, 90));
  EXPECT_EQ(TextOf(game->premiumCurrencyOwned), "2");
  EXPECT_FALSE(game->premiumForLifeButton->interactable());
}

TEST_F(GameStateTest, ASecondChanceContinuesTheRunAndTheNextDeathEndsIt) {
  Start(5);
  Frames(30);
  // The run's own premium is smaller than the price. Paying takes 3 from the saved stock, 5 to 2,
  // while the run's counter stops at 0 instead of reaching -2.
  controller->setPremium(1);
  const float distance = track->worldDistance();
  const int32_t score = track->score();
  Die();
  ASSERT_TRUE(RunUntil([&] { return Shown(game->gameOverPopup.get()); }, 90));
  game->premiumForLifeButton->Press();
  EXPECT_EQ(PlayerData::instance()->premium, 2);
  EXPECT_EQ(controller->premium(), 0);  // never below 0
  EXPECT_EQ(controller->currentLife(), 1);
  EXPECT_TRUE(track->isRerun());
  EXPECT_FALSE(Shown(game->gameOverPopup.get()));
  EXPECT_FALSE(game->isFinished());

  // A new countdown, then on from where the run stopped.
  ASSERT_TRUE(RunUntil([&] { return track->timeToStart() > 0; }, 10));
  RunUntilMoving();
  EXPECT_GE(track->worldDistance(), distance);
  EXPECT_GE(track->score(), score);
  EXPECT_FALSE(Dead());
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(game->lifeRectTransform->transform()->GetChild(i)->gameObject()->GetComponent<engine::Image>()->color,
              i < 1 ? engine::Color::white() : engine::Color::black());

  Die();
  // Long enough for the popup of a first death to have opened. The second death goes straight to
  // game over instead.
  Frames(static_cast<int>(2.1f / kFrame));
  EXPECT_FALSE(Shown(game->gameOverPopup.get()));
  EXPECT_EQ(manager->topState(), gameOver);
  EXPECT_EQ(gameOver->enteredFrom, "Game");
}

TEST_F(GameStateTest, OnlyTheFirstPopupChoiceCounts) {
  Start(5);
  Die();
  ASSERT_TRUE(RunUntil([&] { return Shown(game->gameOverPopup.get()); }, 90));
  // The purchase comes first and closes the matter. Had the later calls counted, the stock would
  // drop below 2 or the game-over state would have been entered.
  game->PremiumForLife();
  game->GameOver();
  game->ShowRewardedAd();
  game->PremiumForLife();
  EXPECT_EQ(PlayerData::instance()->premium, 2);
  EXPECT_EQ(gameOver->entered, 0);
  EXPECT_EQ(manager->topState(), game);
}

class PopupChoiceTest : public GameStateTest, public testing::WithParamInterface<bool> {};

TEST_P(PopupChoiceTest, GivingUpOrTheVideoGoesToGameOver) {
  Start(5);
  Die();
  ASSERT_TRUE(RunUntil([&] { return Shown(game->gameOverPopup.get()); }, 90));
  if (GetParam())
    game->ShowRewardedAd();
  else
    game->GameOver();
  EXPECT_EQ(manager->topState(), gameOver);
  // A purchase after the run was given up changes nothing, so all 5 premium remain.
  game->PremiumForLife();
  EXPECT_EQ(PlayerData::instance()->premium, 5);
}

INSTANTIATE_TEST_SUITE_P(Choices, PopupChoiceTest, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Video" : "GiveUp"; });

TEST_F(GameStateTest, QuittingEndsTheRunSavesAndGoesToTheLoadout) {
  Start();
  game->Pause(true);
  // Changed only in memory, so the value can reach the save only if quitting writes it.
  PlayerData::instance()->coins = 42;
  game->QuitToLoadout();
  // The run was quit while paused, so quitting itself has to restart the clock and the sound, or
  // the loadout would open frozen and silent.
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(engine::AudioListener::pause());
  EXPECT_FALSE(track->isRerun());
  EXPECT_FALSE(controller->gameObject()->activeSelf());
  EXPECT_TRUE(track->segments().empty());
  EXPECT_EQ(manager->topState(), loadout);
  EXPECT_FALSE(Shown(game->canvas.get()));
  // Overwrites the value in memory, so the 42 read back can come only from the save.
  PlayerData::instance()->coins = 0;
  PlayerData::instance()->Read();
  EXPECT_EQ(PlayerData::instance()->coins, 42);
}

// No segment of the run's zone loads, in a tutorial run (TutLane) or after it (Road, Road2).
class UnbuildableRoadTest : public GameStateTest, public testing::WithParamInterface<bool> {};

TEST_P(UnbuildableRoadTest, ARoadThatCannotBeBuiltEndsTheRunWithAPopupThatQuits) {
  const bool tutorialDone = GetParam();
  for (const char* name : tutorialDone ? std::vector<const char*>{"Road", "Road2"} : std::vector<const char*>{"TutLane"})
    engine::Addressables::SetFailing(name);
  Build(tutorialDone);
  ASSERT_TRUE(RunUntil([&] { return Shown(game->trackFailedPopup.get()); }, 10));
  EXPECT_TRUE(track->spawner()->buildFailed());
  EXPECT_TRUE(game->isFinished());
  EXPECT_FALSE(Shown(game->pauseButton.get()));
  EXPECT_FALSE(Shown(game->wholeUI.get()));
  EXPECT_FALSE(Shown(game->countdownText.get()));
  EXPECT_FALSE(Shown(game->tutorialValidatedObstacles.get()));
  EXPECT_EQ(engine::Debug::Count(engine::LogLevel::Error), 1);
  // The countdown runs out without starting anything; pausing is refused.
  Frames(static_cast<int>(4.0f / kFrame));
  EXPECT_FALSE(track->isMoving());
  EXPECT_FALSE(controller->isRunning());
  game->Pause(true);
  EXPECT_FALSE(Paused());
  EXPECT_TRUE(Shown(game->trackFailedPopup.get()));
  EXPECT_FALSE(Shown(game->gameOverPopup.get()));
  EXPECT_EQ(engine::Debug::Count(engine::LogLevel::Error), 1);
  // Return presses its button: the run is quit.
  Press(engine::KeyCode::Return);
  EXPECT_EQ(manager->topState(), loadout);
  EXPECT_FALSE(track->gameObject()->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Runs, UnbuildableRoadTest, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "AfterTheTutorial" : "Tutorial"; });

// Until the tutorial is done every run is a tutorial run: no pause button, a lesson counter.
class TutorialFlagTest : public GameStateTest, public testing::WithParamInterface<bool> {};

TEST_P(TutorialFlagTest, OnlyATutorialRunHidesThePauseButtonAndShowsTheLessonCounter) {
  const bool tutorialDone = GetParam();
  Build(tutorialDone);
  // Checked directly after Build(), without a frame between: the flag and the widgets are already
  // set when the state has been entered.
  EXPECT_EQ(game->isTutorialRun(), !tutorialDone);
  EXPECT_EQ(track->isTutorial(), !tutorialDone);
  EXPECT_EQ(Shown(game->pauseButton.get()), tutorialDone);
  EXPECT_EQ(Shown(game->tutorialValidatedObstacles.get()), !tutorialDone);
  if (!tutorialDone) {
    EXPECT_EQ(TextOf(game->tutorialValidatedObstacles), "0/3");
  }
}

INSTANTIATE_TEST_SUITE_P(Runs, TutorialFlagTest, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "AfterTheTutorial" : "Tutorial"; });

}  // namespace
