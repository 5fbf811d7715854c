// The music a run starts with: the selected theme's own first layer when it has one (the
// night street's beat), the run state's otherwise, and always the run state's in a
// tutorial run or with a selection the save cannot hold.

#include <gtest/gtest.h>

#include "content/track/NightTheme.h"
#include "content/track/TrackContent.h"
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

TEST(RunMusic, TheNightStreetBringsItsOwnBeat) {
  testing_support::ScratchFolder folder{"alley-music"};
  engine::Engine e;
  engine::Debug::SetEchoToStderr(false);
  engine::Application::SetPersistentDataPath(folder.path());
  TrackContent::Register();
  const engine::AudioClipPtr day = engine::AudioClip::Create("RunBeat", 100, 2, 32000);
  const engine::AudioClipPtr night = engine::AudioClip::Create("NightBeat", 100, 2, 32000);
  dynamic_cast<ThemeData*>(engine::Addressables::Peek(NightTheme::kThemeKey))->gameTheme = night;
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
