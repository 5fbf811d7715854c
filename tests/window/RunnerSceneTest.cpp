// The runner scene with the game's own content in a real window: the arrow keys and a mouse
// drag change lane, a click on the pause button pauses the run and one on Resume goes on,
// and the road moves under the character all the while.

#include "WindowFixture.h"

#include "character/CharacterInputController.h"
#include "content/runner/RunnerScene.h"
#include "content/scenes/GameScenes.h"
#include "flow/GameManager.h"
#include "flow/GameState.h"
#include "flow/LoadoutState.h"
#include "flow/RegistryLoader.h"
#include "platform/app/Application.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "progress/PlayerData.h"
#include "support/ScratchFolder.h"
#include "track/TrackManager.h"

using namespace engine;
using namespace window_test;
using namespace testing_support;

namespace {

class RunnerSceneTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Application::SetPersistentDataPath(m_Data.path());
    GameScenes::RegisterContent();
    // A player who has finished the tutorial: every move and the pause button are there.
    RegistryLoader::CreatePlayerData();
    PlayerData::instance()->tutorialDone = true;
    ASSERT_TRUE(PlayerData::instance()->Save());
    SceneManager::SetBuildList(GameScenes::BuildList());
    SceneManager::LoadScene(RunnerScene::kSceneName);
    track = TrackManager::instance();
    ASSERT_NE(track, nullptr);
    controller = CharacterInputController::Of(track);
    ASSERT_NE(controller, nullptr);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  testing_support::ScratchFolder m_Data{"alley-window"};
  TrackManager* track = nullptr;
  CharacterInputController* controller = nullptr;
};

TEST_F(RunnerSceneTest, KeysAndTheMouseSteerTheRunAndThePauseButtonPausesIt) {
  // The scene opens on the loadout; its run button works once the registries have loaded.
  auto* loadout = dynamic_cast<LoadoutState*>(GameManager::instance()->topState());
  ASSERT_NE(loadout, nullptr);
  for (int i = 0; i < 30 && !loadout->runButton->interactable(); ++i) Frame();
  ASSERT_TRUE(loadout->runButton->interactable());
  Click(loadout->runButton.get());
  ASSERT_EQ(GameManager::instance()->topState()->GetName(), "Game");
  for (int i = 0; i < 300 && !track->isMoving(); ++i) Frame();
  ASSERT_TRUE(track->isMoving());
  ASSERT_EQ(controller->currentLane(), 1);

  PressKey(SDLK_RIGHT);
  EXPECT_EQ(controller->currentLane(), 2);

  // A drag to the left across a fifth of the window is a swipe.
  const int y = Screen::height() / 2;
  PushMouse(SDL_MOUSEBUTTONDOWN, 200, y);
  Frame();
  PushMouse(SDL_MOUSEMOTION, 136, y);
  Frame();
  PushMouse(SDL_MOUSEBUTTONUP, 136, y);
  Frame();
  EXPECT_EQ(controller->currentLane(), 1);

  const float before = track->worldDistance();
  Frames(10);
  EXPECT_GT(track->worldDistance(), before + 1.0f);

  auto* game = dynamic_cast<GameState*>(GameObject::Find("Game")->GetComponent<GameState>());
  ASSERT_NE(game, nullptr);
  Click(game->pauseButton.get());
  EXPECT_TRUE(AudioListener::pause());
  EXPECT_EQ(Time::timeScale(), 0.0f);
  ASSERT_TRUE(game->pauseMenu->gameObject()->activeInHierarchy());
  const float paused = track->worldDistance();
  Frames(5);
  EXPECT_FLOAT_EQ(track->worldDistance(), paused);

  Click(GameObject::Find("Resume")->GetComponent<Button>());
  EXPECT_FALSE(AudioListener::pause());
  Frames(10);
  EXPECT_GT(track->worldDistance(), paused + 1.0f);
}

}  // namespace
