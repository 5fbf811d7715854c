// The music a run starts with: the selected theme's own first layer when it has one (here
// the night's beat), the run state's otherwise, and always the run state's in a tutorial
// run or with a selection the save cannot hold.

#include <gtest/gtest.h>

#include <memory>

#include "flow/CoroutineHandler.h"
#include "flow/GameState.h"
#include "platform/app/Application.h"
#include "platform/app/Debug.h"
#include "platform/assets/Addressables.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "progress/PlayerData.h"
#include "support/ScratchFolder.h"
#include "track/ThemeData.h"
#include "track/ThemeDatabase.h"

namespace {

// A theme registered where the registry looks for themes; `beat` may be null.
void AddTheme(const char* name, engine::AudioClipPtr beat) {
  auto theme = std::make_unique<ThemeData>(name);
  theme->themeName = name;
  theme->gameTheme = std::move(beat);
  engine::Addressables::Register<ThemeData>(name, std::move(theme), {"themeData"});
}

TEST(RunMusic, ASelectedThemeWithItsOwnBeatBringsIt) {
  testing_support::ScratchFolder folder{"alley-music"};
  engine::Engine e;
  engine::Debug::SetEchoToStderr(false);
  engine::Application::SetPersistentDataPath(folder.path());
  const engine::AudioClipPtr day = engine::AudioClip::Create("RunBeat", 100, 2, 32000);
  const engine::AudioClipPtr night = engine::AudioClip::Create("NightBeat", 100, 2, 32000);
  AddTheme("Day", nullptr);
  AddTheme("Night", night);
  CoroutineHandler::StartStaticCoroutine(ThemeDatabase::LoadDatabase());
  for (int i = 0; i < 5 && !ThemeDatabase::loaded(); ++i) e.Frame(1.0f / 30.0f);
  ASSERT_TRUE(ThemeDatabase::loaded());
  PlayerData::Create();
  PlayerData* pd = PlayerData::instance();
  pd->themes = {"Day", "Night"};
  GameState* game = engine::GameObject::Create("Game")->AddComponent<GameState>();
  game->gameTheme = day;
  const struct {
    bool tutorialDone;
    int32_t usedTheme;
    engine::AudioClipPtr heard;
  } cases[] = {{true, 1, night}, {true, 0, day}, {false, 1, day}, {true, 7, day}, {true, -1, day}};
  for (const auto& c : cases) {
    pd->tutorialDone = c.tutorialDone;
    pd->usedTheme = c.usedTheme;
    EXPECT_EQ(game->RunMusic(), c.heard) << c.tutorialDone << " " << c.usedTheme;
  }
  engine::Debug::SetEchoToStderr(true);
}

}  // namespace
