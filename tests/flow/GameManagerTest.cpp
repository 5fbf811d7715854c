// The runner's start-up (the enable sequence) and its stack of states: the order of Exit,
// Enter and the change to the stack, and what topState reports meanwhile.

#include <gtest/gtest.h>

#include "FlowTestSupport.h"
#include "menus/SaveFailureNotice.h"
#include "progress/SaveFile.h"

namespace {

using namespace flow_test;
using engine::Debug;
using engine::LogLevel;
using Lines = std::vector<std::string>;

class GameManagerTest : public FlowFixture {};

TEST_F(GameManagerTest, EnablingLoadsProgressAndPowerUpsThenEntersTheFirstState) {
  GameManager* m = MakeManager({"Loadout", "Game", "GameOver"});
  EXPECT_EQ(GameManager::instance(), nullptr) << "null before the first enable";
  Activate();

  EXPECT_EQ(GameManager::instance(), m);
  ASSERT_NE(PlayerData::instance(), nullptr);
  EXPECT_TRUE(SaveFile::Exists(data / "save.bin"));
  ASSERT_NE(SaveFailureNotice::instance(), nullptr) << "a failed save would be shown";
  EXPECT_FALSE(SaveFailureNotice::instance()->isShowing());
  EXPECT_EQ(ConsumableDatabase::GetConsumbale(ConsumableType::COIN_MAG), magnetTemplate);
  EXPECT_EQ(m->topState(), stateByName[0]);
  EXPECT_EQ(journal.lines, Lines{"Loadout.Enter(null) top=null"});
  for (JournalState* s : stateByName) EXPECT_EQ(s->manager.get(), m);
  EXPECT_EQ(m->FindState("GameOver"), stateByName[2]);
  EXPECT_EQ(m->FindState("Nope"), nullptr);

  // Only the top is ticked, once per frame.
  e.Frame(1 / 30.f);
  e.Frame(1 / 30.f);
  EXPECT_EQ(stateByName[0]->ticks, 2);
  EXPECT_EQ(stateByName[1]->ticks, 0);
}

TEST_F(GameManagerTest, SwitchExitsThenEntersThenReplacesTheTop) {
  GameManager* m = MakeManager({"Loadout", "Game", "GameOver"});
  Activate();
  // Drops the Enter logged by start-up, so the list below holds the switch alone.
  journal.lines.clear();
  m->SwitchState("Game");
  // Game.Enter still sees Loadout on top, so the stack changes only after both calls. The outer
  // parentheses stop the macro from splitting the list at its comma.
  EXPECT_EQ(journal.lines, (Lines{"Loadout.Exit(Game) top=Loadout",
                                  "Game.Enter(Loadout) top=Loadout"}));
  EXPECT_EQ(m->topState(), stateByName[1]);

  journal.lines.clear();
  m->SwitchState("GameOver");
  m->SwitchState("Game");
  EXPECT_EQ(journal.lines, (Lines{"Game.Exit(GameOver) top=Game", "GameOver.Enter(Game) top=Game",
                                  "GameOver.Exit(Game) top=GameOver",
                                  "Game.Enter(GameOver) top=GameOver"}));
  // The depth stays one: there is nothing below to pop back to.
  Debug::ClearLines();
  journal.lines.clear();
  // Three switches have gone by. Had one of them pushed instead of replacing, this pop would
  // succeed and log an Exit and an Enter.
  m->PopState();
  EXPECT_TRUE(Debug::Logged(LogLevel::Error, "Can't pop states, only one in stack."));
  EXPECT_TRUE(journal.lines.empty());
  EXPECT_EQ(m->topState(), stateByName[1]);
}

TEST_F(GameManagerTest, SwitchingToTheCurrentStateExitsAndEntersItself) {
  GameManager* m = MakeManager({"Loadout", "Game"});
  Activate();
  journal.lines.clear();
  // A switch to the state already on top takes no shortcut: it gets a full Exit and Enter, with
  // itself as the other state both times.
  m->SwitchState("Loadout");
  EXPECT_EQ(journal.lines, (Lines{"Loadout.Exit(Loadout) top=Loadout",
                                  "Loadout.Enter(Loadout) top=Loadout"}));
  EXPECT_EQ(m->topState(), stateByName[0]);
  // The pop probes the depth: it is refused, so the switch replaced the element and did not add a
  // second.
  m->PopState();
  EXPECT_TRUE(Debug::Logged(LogLevel::Error, "only one in stack")) << "still one element";
}

TEST_F(GameManagerTest, AnUnknownNameIsAnErrorAndChangesNothing) {
  GameManager* m = MakeManager({"Loadout", "Game"});
  Activate();
  journal.lines.clear();
  m->SwitchState("Foo");
  EXPECT_TRUE(Debug::Logged(LogLevel::Error, "Can't find the state named Foo"));
  m->PushState("Bar");
  EXPECT_TRUE(Debug::Logged(LogLevel::Error, "Can't find the state named Bar"));
  EXPECT_TRUE(journal.lines.empty());
  EXPECT_EQ(m->topState(), stateByName[0]);
  e.Frame(1 / 30.f);
  EXPECT_EQ(stateByName[0]->ticks, 1) << "the current state goes on running";
}

TEST_F(GameManagerTest, PushCoversAndPopUncovers) {
  GameManager* m = MakeManager({"Loadout", "Game"});
  Activate();
  journal.lines.clear();
  // The covered state gets Exit although it stays in the stack, and Enter again when uncovered. In
  // both moves the top changes last: Loadout.Enter(Game) still reports top=Game.
  m->PushState("Game");
  m->PopState();
  EXPECT_EQ(journal.lines, (Lines{"Loadout.Exit(Game) top=Loadout", "Game.Enter(Loadout) top=Loadout",
                                  "Game.Exit(Loadout) top=Game", "Loadout.Enter(Game) top=Game"}));
  EXPECT_EQ(m->topState(), stateByName[0]);
}

TEST_F(GameManagerTest, ATransitionAskedForInATickCompletesWithinIt) {
  GameManager* m = MakeManager({"Loadout", "Game"});
  Activate();
  stateByName[0]->switchOnTick = "Game";
  e.Frame(1 / 30.f);
  EXPECT_EQ(m->topState(), stateByName[1]);
  EXPECT_EQ(stateByName[1]->ticks, 0) << "the new top ticks from the next frame";
  e.Frame(1 / 30.f);
  EXPECT_EQ(stateByName[1]->ticks, 1);
}

TEST_F(GameManagerTest, WithNoStatesNothingIsEnteredButProgressAndPowerUpsLoad) {
  GameManager* m = MakeManager({});
  Activate();
  EXPECT_EQ(m->topState(), nullptr);
  EXPECT_EQ(GameManager::instance(), m);
  EXPECT_NE(PlayerData::instance(), nullptr);
  EXPECT_NE(ConsumableDatabase::GetConsumbale(ConsumableType::COIN_MAG), nullptr);
  e.Frame(1 / 30.f);  // ticks nothing, and does not crash
  EXPECT_TRUE(journal.lines.empty());
}

TEST_F(GameManagerTest, ASecondEnableRereadsTheSaveAndEntersTheFirstStateAfresh) {
  GameManager* m = MakeManager({"Loadout", "Game"});
  Activate();
  m->SwitchState("Game");
  PlayerData::instance()->coins = 123;  // not saved: the re-read drops it
  // Disabling comes before the clear, so the journal checked below covers the second enable alone.
  managerObject->SetActive(false);
  journal.lines.clear();
  managerObject->SetActive(true);
  // The 0 comes from the save written during the first enable, before the coins were changed in
  // memory.
  EXPECT_EQ(PlayerData::instance()->coins, 0);
  // Enter gets null and not Game, though Game was on top when the object was disabled.
  EXPECT_EQ(journal.lines, Lines{"Loadout.Enter(null) top=null"})
      << "the old stack is dropped without Exit";
  EXPECT_EQ(m->topState(), stateByName[0]);
}

TEST_F(GameManagerTest, TwoStatesWithOneNameKeepTheFirst) {
  GameManager* m = MakeManager({"Loadout", "Game", "Game"});
  Activate();
  EXPECT_TRUE(Debug::Logged(LogLevel::Error, "Two states are named Game"));
  // Index 1 is the first "Game"; the one at index 2 is not reached by name.
  EXPECT_EQ(m->FindState("Game"), stateByName[1]);
  EXPECT_EQ(m->topState(), stateByName[0]);
}

TEST_F(GameManagerTest, AMissingPowerUpListIsAWarningAndStartUpGoesOn) {
  GameManager* m = MakeManager({"Loadout"});
  // Cleared between MakeManager and Activate, since the enable sequence is what reads the pointer.
  m->m_ConsumableDatabase = nullptr;
  Activate();
  EXPECT_TRUE(Debug::Logged(LogLevel::Warning, "no power-up registry"));
  EXPECT_EQ(m->topState(), stateByName[0]);
}

}  // namespace
