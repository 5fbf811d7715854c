// Runs played in a real window, as a person plays them: frames of uneven length, the mouse
// on the loadout's button, keys and mouse drags in the run, the window losing its focus
// (which pauses the run) and the pause menu's buttons; and two runs in one process, the
// first left in the middle of a slide. Each replay, played headless in another engine on
// the screen it was recorded on, is the same run to the point.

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
#include "support/HeadlessReplay.h"
#include "support/ScratchFolder.h"
#include "track/TrackManager.h"

using namespace engine;
using namespace window_test;
using namespace testing_support;

namespace {

// Turns scripted input into SDL events and compares the run they produce with its replay. The
// helpers push an event and then step a frame, since pushed input is only handled when a frame
// pumps the queue. The window run writes its recording under one scratch folder; the headless half
// reads that file but keeps its own data path. Game data that lives outside the engine is dropped
// between the halves, after the window's engine is gone and before the second is built.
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

  // The loadout, once it lets a run begin, and its run button clicked; then frames until
  // the track moves.
  void ClickRunAndWaitForTheTrack() {
    auto* loadout = dynamic_cast<LoadoutState*>(GameManager::instance()->topState());
    ASSERT_NE(loadout, nullptr);
    for (int i = 0; i < 60 && !loadout->runButton->interactable(); ++i) Step();
    Click(loadout->runButton.get());
    TrackManager* track = TrackManager::instance();
    ASSERT_NE(track, nullptr);
    for (int i = 0; i < 400 && !track->isMoving(); ++i) Step();
    ASSERT_TRUE(track->isMoving());
  }
  // Escape and the pause menu's "Quit": back on the loadout.
  void QuitTheRun() {
    PressKey(SDLK_ESCAPE);
    Steps(3);
    Click(GameObject::Find("Quit")->GetComponent<Button>());
    Steps(3);
    ASSERT_EQ(GameManager::instance()->topState()->GetName(), "Loadout");
  }
  // The window's recording at `path`, read; then played headless in an engine of its own
  // (the window's engine gone): whether it ended the same as recorded.
  void ExpectTheSameRunHeadless(const std::string& path, const std::string& playDir) {
    Replay recorded;
    std::string why;
    ASSERT_TRUE(Replay::Read(path, recorded, why)) << why;
    EXPECT_EQ(recorded.start.screenWidth, 320);
    EXPECT_EQ(recorded.start.screenHeight, 240);
    EXPECT_GT(recorded.outcome.distance, 20.0f);

    m_Backend.reset();
    m_Engine.reset();
    Engine headless;
    Application::SetPersistentDataPath(playDir);
    Screen::SetSize(1080, 1920);
    GameScenes::RegisterContent();
    SceneManager::SetBuildList(GameScenes::BuildList());
    LoadReplayForCheck(path);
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
    EXPECT_EQ(player->LiveOutcome().lives, recorded.outcome.lives);
  }
  // A save with the tutorial done, then the runner scene on the track of `seed` (every run).
  void OpenTheRunner(const std::string& dataDir, int32_t seed) {
    Application::SetPersistentDataPath(dataDir);
    GameScenes::RegisterContent();
    RegistryLoader::CreatePlayerData();
    PlayerData::instance()->tutorialDone = true;
    ASSERT_TRUE(PlayerData::instance()->Save());
    SceneManager::SetBuildList(GameScenes::BuildListWith(RunnerScene::kSceneName, [seed] {
      RunnerScene::BuildAll().track->setTrackSeed(seed);
    }));
    SceneManager::LoadScene(RunnerScene::kSceneName);
  }

  testing_support::ScratchFolder m_Data{"alley-replay-window"};
  int m_Frames = 0;
};

TEST_F(ReplayWindowTest, ARunPlayedInAWindowReplaysHeadlessToTheSameRun) {
  const std::string recordDir = m_Data.path() + "/record", playDir = m_Data.path() + "/play";
  std::filesystem::create_directories(recordDir);
  std::filesystem::create_directories(playDir);
  OpenTheRunner(recordDir, 21);
  ClickRunAndWaitForTheTrack();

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
  QuitTheRun();
  ExpectTheSameRunHeadless(recordDir + "/replays/last.run", playDir);
}

TEST_F(ReplayWindowTest, TheSecondRunOfAProcessReplaysHeadlessToTheSameRun) {
  const std::string recordDir = m_Data.path() + "/record", playDir = m_Data.path() + "/play";
  std::filesystem::create_directories(recordDir);
  std::filesystem::create_directories(playDir);
  OpenTheRunner(recordDir, 7);
  // The first run goes far (through its obstacles) and is quit in the middle of a slide.
  TrackManager* track = TrackManager::instance();
  track->invincible = true;
  ClickRunAndWaitForTheTrack();
  for (int i = 0; i < 1200 && track->worldDistance() < 90.0f; ++i) Step();
  ASSERT_GE(track->worldDistance(), 90.0f);
  Drag(0, 70);
  ASSERT_TRUE(CharacterInputController::Of(track)->isSliding());
  QuitTheRun();

  // The second one, played and lost: run straight into what comes (it used to pass under
  // the bars while the first run's slide went on), keys and a drag, the second chance
  // given up.
  track->invincible = false;
  ClickRunAndWaitForTheTrack();
  const CharacterInputController* runner = CharacterInputController::Of(track);
  for (int i = 0; i < 1500 && track->worldDistance() < 95.0f && runner->currentLife() > 1; ++i) Step();
  PressKey(SDLK_LEFT);
  Steps(30);
  Drag(90, 0);
  Steps(45);
  PressKey(SDLK_DOWN);
  auto* game = GameObject::Find("Game")->GetComponent<GameState>();
  ASSERT_NE(game, nullptr);
  for (int i = 0; i < 1500 && !game->gameOverPopup->activeInHierarchy(); ++i) Step();
  ASSERT_TRUE(game->gameOverPopup->activeInHierarchy());
  Steps(10);
  Click(GameObject::Find("GiveUp")->GetComponent<Button>());
  Steps(3);
  ASSERT_EQ(GameManager::instance()->topState()->GetName(), "GameOver");
  ExpectTheSameRunHeadless(recordDir + "/replays/last.run", playDir);
}

}  // namespace
