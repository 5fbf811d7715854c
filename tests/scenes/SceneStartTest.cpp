// Whichever scene of the build list the game starts on (the title, or one named on the
// command line): it keeps a frame target from its first frame, and the persistent music
// player is made with it, so switching to the scene menu later builds none (building it
// renders its music, a long frame).

#include <gtest/gtest.h>

#include <string>

#include "audio/MusicPlayer.h"
#include "content/menus/LoadingScene.h"
#include "content/menus/MenuScene.h"
#include "content/scenes/GameScenes.h"
#include "platform/app/Application.h"
#include "platform/app/Debug.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "support/ScratchFolder.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 30.0f;

TEST(SceneStart, EverySceneKeepsTheFrameTargetAndTheMenuFindsTheMusicPlayerMadeWithIt) {
  testing_support::ScratchFolder data;
  Debug::SetEchoToStderr(false);
  for (const SceneEntry& entry : GameScenes::BuildList()) {
    if (entry.name == MenuScene::kSceneName) continue;
    SCOPED_TRACE(entry.name);
    {
      Engine e;  // with the application's state of its own: no frame target yet
      Application::SetPersistentDataPath(data.path());
      Screen::SetSize(1280, 720);
      GameScenes::RegisterContent();
      SceneManager::SetBuildList(GameScenes::BuildList());
      SceneManager::LoadScene(entry.name);
      for (int i = 0; i < 3; ++i) e.Frame(kDt);
      ASSERT_NE(SceneManager::GetActiveScene(), nullptr);
      EXPECT_EQ(SceneManager::GetActiveScene()->name(), entry.name);
      // 30 frames a second, or a scene's own rate (the playground's vsync asks for 60).
      EXPECT_GT(Application::targetFrameRate(), 0);
      EXPECT_LE(Application::targetFrameRate(), 60);
      const MusicPlayer* player = MusicPlayer::instance();
      EXPECT_NE(player, nullptr);
      // The loading screen moves on to the scene it loads by itself.
      if (entry.name == LoadingScene::kSceneName)
        for (int i = 0; i < 300 && SceneManager::GetActiveScene()->name() == entry.name; ++i) e.Frame(kDt);

      SceneManager::LoadScene(MenuScene::kSceneName);
      for (int i = 0; i < 3; ++i) e.Frame(kDt);
      EXPECT_EQ(SceneManager::GetActiveScene()->name(), MenuScene::kSceneName);
      EXPECT_EQ(MusicPlayer::instance(), player) << "the menu made a music player of its own";
      EXPECT_GT(Application::targetFrameRate(), 0);
    }
  }
  Debug::SetEchoToStderr(true);
}

}  // namespace
