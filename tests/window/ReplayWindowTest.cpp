// A run played in a real window, as a person plays it: frames of uneven length, the mouse
// on the loadout's button, keys and mouse drags in the run, the window losing its focus
// (which pauses the run) and the pause menu's buttons. Its replay, played headless in
// another engine on the screen it was recorded on, is the same run to the point.

#include "WindowFixture.h"

#include <filesystem>

#include "character/CharacterInputController.h"
#include "content/replay/ReplayScene.h"
#include "content/runner/RunnerScene.h"
#include "content/scenes/GameScenes.h"
#include "flow/GameManager.h"
#include "flow/GameState.h"
#include "flow/LoadoutState.h"
#include "flow/RegistryLoader.h"
#include "platform/app/Application.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "progress/PlayerData.h"
#include "replay/Replay.h"
#include "replay/ReplayPlayer.h"
#include "support/ScratchFolder.h"
#include "track/TrackManager.h"

using namespace engine;
using namespace window_test;
using namespace testing_support;

namespace {

constexpr float kFrameTimes[] = {0.016f, 0.034f, 0.021f, 0.05f, 0.017f, 0.029f, 0.041f, 0.0333f};

class ReplayWindowTest : public WindowTest {
 protected:
  // Frames of uneven length, as a window gives them.
  void Step() override { Frame(kFrameTimes[m_Frames++ % std::size(kFrameTimes)]); }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) Step();
  }
  void Drag(int dx, int dy) {
    const int x = Screen::width() / 2, y = Screen::height() / 2;
    PushMouse(SDL_MOUSEBUTTONDOWN, x, y);
    Step();
    PushMouse(SDL_MOUSEMOTION, x + dx / 2, y + dy / 2);
    PushMouse(SDL_MOUSEMOTION, x + dx, y + dy);
    Step();
    PushMouse(SDL_MOUSEBUTTONUP, x + dx, y + dy);
    Step();
  }

  testing_support::ScratchFolder m_Data{"alley-replay-window"};
  int m_Frames = 0;
};

TEST_F(ReplayWindowTest, ARunPlayedInAWindowReplaysHeadlessToTheSameRun) {
  const std::string recordDir = m_Data.path() + "/record", playDir = m_Data.path() + "/play";
  std::filesystem::create_directories(recordDir);
  std::filesystem::create_directories(playDir);
  Application::SetPersistentDataPath(recordDir);
  GameScenes::RegisterContent();
  RegistryLoader::CreatePlayerData();
  PlayerData::instance()->tutorialDone = true;
  ASSERT_TRUE(PlayerData::instance()->Save());
  SceneManager::SetBuildList(GameScenes::BuildListWith(RunnerScene::kSceneName, [] {
    RunnerScene::BuildAll().track->setTrackSeed(21);
  }));
  SceneManager::LoadScene(RunnerScene::kSceneName);

  auto* loadout = dynamic_cast<LoadoutState*>(GameManager::instance()->topState());
  ASSERT_NE(loadout, nullptr);
  for (int i = 0; i < 60 && !loadout->runButton->interactable(); ++i) Step();
  Click(loadout->runButton.get());
  TrackManager* track = TrackManager::instance();
  ASSERT_NE(track, nullptr);
  for (int i = 0; i < 400 && !track->isMoving(); ++i) Step();
  ASSERT_TRUE(track->isMoving());

  PressKey(SDLK_RIGHT);
  Steps(20);
  Drag(-80, 0);
  Steps(25);
  PressKey(SDLK_UP);
  Steps(18);
  Drag(0, 70);  // down the window: a slide
  Steps(30);
  // The window loses its focus: the run pauses; back in it, the menu's Resume goes on.
  Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  Steps(6);
  Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  Steps(4);
  auto* game = GameObject::Find("Game")->GetComponent<GameState>();
  ASSERT_NE(game, nullptr);
  ASSERT_TRUE(game->pauseMenu->gameObject()->activeInHierarchy());
  Click(GameObject::Find("Resume")->GetComponent<Button>());
  Steps(40);
  Drag(90, 0);
  Steps(60);
  PressKey(SDLK_ESCAPE);
  Steps(3);
  Click(GameObject::Find("Quit")->GetComponent<Button>());
  Steps(3);
  ASSERT_EQ(GameManager::instance()->topState()->GetName(), "Loadout");

  Replay recorded;
  std::string why;
  ASSERT_TRUE(Replay::Read(recordDir + "/replays/last.run", recorded, why)) << why;
  EXPECT_EQ(recorded.start.screenWidth, 320);
  EXPECT_EQ(recorded.start.screenHeight, 240);
  EXPECT_GT(recorded.outcome.distance, 20.0f);

  // Headless, in an engine of its own.
  m_Backend.reset();
  m_Engine.reset();
  Engine headless;
  Application::SetPersistentDataPath(playDir);
  Screen::SetSize(1080, 1920);
  GameScenes::RegisterContent();
  SceneManager::SetBuildList(GameScenes::BuildList());
  ReplayScene::Request request;
  request.path = recordDir + "/replays/last.run";
  request.followRecordedScreen = true;
  request.realTime = false;
  ReplayScene::SetRequest(request);
  SceneManager::LoadScene(ReplayScene::kSceneName);
  ReplayPlayer* player = nullptr;
  std::vector<GameObject*> roots;
  SceneManager::GetActiveScene()->GetRootGameObjects(roots);
  for (GameObject* g : roots)
    if (!player) player = g->GetComponent<ReplayPlayer>();
  ASSERT_NE(player, nullptr);
  for (uint32_t i = 0; i < recorded.frameCount() + 900 && player->phase() != ReplayPlayer::Phase::Ended; ++i)
    headless.Frame(1 / 30.0f);
  ASSERT_EQ(player->phase(), ReplayPlayer::Phase::Ended);
  EXPECT_TRUE(player->matched()) << player->difference();
  EXPECT_EQ(player->LiveOutcome().score, recorded.outcome.score);
  EXPECT_EQ(player->LiveOutcome().distance, recorded.outcome.distance);
}

}  // namespace
