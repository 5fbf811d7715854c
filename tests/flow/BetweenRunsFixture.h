#pragma once
// The runner scene with its real menus: the runner fixture's small track and character, and
// in place of its stand-ins the real loadout (entered at start-up) and result screen with
// their screens, panels and the missions panel's row templates. Four power-up kinds of a
// test kind are registered, so the loadout's power-up selector has icons to show.
//
// Helpers play the road between the screens: to the loadout's ready run button, into a
// run, to the death and the second-chance popup, and on to the result screen.

#include <memory>
#include <string>

#include "character/CharacterInputController.h"
#include "character/Consumable.h"
#include "character/ConsumableDatabase.h"
#include "content/runner/RunnerScene.h"
#include "flow/GameManager.h"
#include "flow/GameOverState.h"
#include "flow/GameState.h"
#include "flow/LoadoutState.h"
#include "platform/assets/Addressables.h"
#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "progress/PlayerData.h"
#include "progress/SaveFile.h"
#include "support/RunnerFixture.h"
#include "support/TestPowerup.h"
#include "track/TrackManager.h"

namespace between_runs_test {

using namespace runner_test;
using engine::GameObject;

using testing_support::TestPowerup;

class BetweenRunsFixture : public RunnerFixture {
 protected:
  void SetUp() override {
    RunnerFixture::SetUp();
    for (int k = 1; k < static_cast<int>(ConsumableType::MAX_COUNT); ++k) {
      GameObject* t = GameObject::CreateTemplate("Powerup" + std::to_string(k));
      auto* p = t->AddComponent<TestPowerup>();
      p->type = static_cast<ConsumableType>(k);
      p->label = "Kind " + std::to_string(k);
      p->price = 100;
      p->icon = engine::Sprite::Create(nullptr, engine::Rect(0, 0, 1, 1));
      powerups[k] = p;
    }
  }

  // The scene with its menus; `before` runs on the player data after the save is written
  // (and is saved again), before the scene is built.
  void BuildMenus(bool tutorialDone = true, int32_t premium = 0, const std::function<void(PlayerData&)>& before = {}) {
    beforeEnable = [this, before] {
      RunnerScene::AddMenus(parts);
      if (auto* db = parts.manager->m_ConsumableDatabase.get())
        for (int k = 1; k < static_cast<int>(ConsumableType::MAX_COUNT); ++k) db->consumbales.emplace_back(powerups[k]);
      if (before) {
        before(*PlayerData::instance());
        PlayerData::instance()->Save();
      }
    };
    Build(tutorialDone, premium);
    loadoutState = parts.loadout;
    gameOverState = parts.gameOver;
  }

  AState* Top() const { return manager->topState(); }
  std::string TopName() const { return Top() ? Top()->GetName() : std::string(); }

  // Frames until the loadout's run button can be pressed.
  bool UntilReady(int maxFrames = 60) {
    return RunUntil([&] { return loadoutState->runButton->interactable() && loadoutState->characterModel(); },
                    maxFrames);
  }
  // From the ready loadout into a moving run.
  void IntoRun() {
    ASSERT_TRUE(UntilReady());
    loadoutState->StartGame();
    ASSERT_EQ(TopName(), "Game");
    RunUntilMoving();
  }
  // The lives run out (once the run is set up); two seconds later the popup is offered.
  void ToPopup() {
    ASSERT_TRUE(RunUntil([&] { return track->isLoaded(); }, 60));
    controller->setCurrentLife(0);
    ASSERT_TRUE(RunUntil([&] { return game->gameOverPopup->activeInHierarchy(); }, 120));
  }
  // A run of `frames` frames, the death, the popup declined: the result screen.
  void ToGameOver(int frames = 30) {
    IntoRun();
    Frames(frames);
    ToPopup();
    game->GameOver();
    ASSERT_EQ(TopName(), "GameOver");
  }

  // Counts the saves written from now on.
  void CountSaves() {
    saves = 0;
    SaveFile::SetStageHook([this](SaveFile::Stage s) {
      if (s == SaveFile::Stage::WriteTemp) ++saves;
      return true;
    });
  }

  TestPowerup* powerups[5] = {};
  LoadoutState* loadoutState = nullptr;
  GameOverState* gameOverState = nullptr;
  int saves = 0;
};

}  // namespace between_runs_test
