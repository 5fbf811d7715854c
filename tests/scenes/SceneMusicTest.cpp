// The game's music and sound routing through its real scenes, headless: the title starts
// the persistent music player on the menu theme; pressing Play keeps that player, the run
// swaps in its theme with the countdown's sound, and the layers come in as the run speeds
// up; the character's, the countdown's and the stems' sources play into their groups.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "audio/CountdownSound.h"
#include "audio/MusicPlayer.h"
#include "content/audio/GameAudio.h"
#include "content/audio/GameMusic.h"
#include "content/runner/RunnerScene.h"
#include "content/scenes/GameScenes.h"
#include "flow/AState.h"
#include "flow/GameManager.h"
#include "flow/LoadoutState.h"
#include "platform/app/Application.h"
#include "platform/app/Debug.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "progress/PlayerData.h"
#include "support/EngineTest.h"
#include "support/ScenePlay.h"
#include "track/TrackManager.h"

using namespace engine;
using namespace testing_support;

namespace {

constexpr float kDt = 1.0f / 30.0f;

class SceneMusic : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Screen::SetSize(1080, 1920);
    // A player past the terms and the tutorial, so the run speeds up.
    PlayerData::Create();
    PlayerData::instance()->tutorialDone = true;
    PlayerData::instance()->licenceAccepted = true;
    ASSERT_TRUE(PlayerData::instance()->Save());
    PlayerData::DestroyInstance();
    GameScenes::RegisterContent();
  }
  bool RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames && !done(); ++i) e.Frame(kDt);
    return done();
  }
  void Tap(const std::string& caption) { TapButton(caption, kDt); }
  static std::string GroupOf(const AudioSource* s) {
    return s && s->outputAudioMixerGroup ? s->outputAudioMixerGroup->path() : "";
  }
};

TEST_F(SceneMusic, TheTitleStartsTheMenuThemeAndTheRunLayersFollowTheSpeed) {
  SceneManager::SetBuildList(GameScenes::BuildList());
  SceneManager::LoadScene(0);
  ASSERT_TRUE(RunUntil([] { return MusicPlayer::instance() != nullptr; }, 3));
  MusicPlayer* player = MusicPlayer::instance();
  ASSERT_EQ(player->stems.size(), 4u);
  EXPECT_EQ(player->GetStem(0), GameMusic::MenuTheme());
  AudioSource* theme = player->stems[0].source.get();
  ASSERT_NE(theme, nullptr);
  EXPECT_TRUE(RunUntil([&] { return theme->volume == GameAudio::kMusicVolume; }, 4)) << "in 0.05 s";
  EXPECT_TRUE(theme->isPlaying());
  for (size_t i = 1; i < 4; ++i) EXPECT_FLOAT_EQ(player->stems[i].source->volume, 0.0f) << "layer " << i;
  for (const auto& stem : player->stems) EXPECT_EQ(GroupOf(stem.source.get()), "Master/Music");
  EXPECT_EQ(Application::targetFrameRate(), 30);

  Tap("Play");
  ASSERT_TRUE(RunUntil([] { return ActiveScene() == RunnerScene::kSceneName; }, 120));
  EXPECT_EQ(MusicPlayer::instance(), player) << "the title's player goes on";
  // The runner opens on the loadout, which keeps the menu theme playing.
  ASSERT_TRUE(RunUntil([] {
    GameManager* m = GameManager::instance();
    return m && m->topState() && m->topState()->GetName() == "Loadout";
  }, 60));
  EXPECT_EQ(player->GetStem(0), GameMusic::MenuTheme());
  // The registries loaded while the title was up, so the character stands there at once (a
  // registry still loading is looked for again only a second later).
  auto* loadout = dynamic_cast<LoadoutState*>(GameManager::instance()->topState());
  ASSERT_NE(loadout, nullptr);
  EXPECT_TRUE(RunUntil([&] { return loadout->characterModel() != nullptr; }, 9)) << "within 0.3 s";
  ASSERT_TRUE(RunUntil([] {
    const std::vector<Button*> run = ButtonsCaptioned("Run!");
    return run.size() == 1 && run[0]->interactable();
  }, 120));
  Tap("Run!");
  if (TrackManager* tm = TrackManager::instance()) tm->invincible = true;
  ASSERT_TRUE(RunUntil([&] { return player->GetStem(0) == GameMusic::RunLayer(0); }, 30));

  // The countdown shows and plays its sound, routed with the other screen sounds.
  GameObject* countdown = nullptr;
  ASSERT_TRUE(RunUntil([&] {
    countdown = GameObject::Find("Countdown");
    return countdown && countdown->activeInHierarchy();
  }, 120));
  EXPECT_EQ(GroupOf(countdown->GetComponent<AudioSource>()), "Master/SFX/UI");
  EXPECT_TRUE(countdown->GetComponent<AudioSource>()->isPlaying());
  ASSERT_TRUE(RunUntil([&] { return !countdown->activeSelf(); }, 150)) << "hidden once its sound is done";

  GameObject* character = GameObject::Find("Character");
  ASSERT_NE(character, nullptr);
  EXPECT_EQ(GroupOf(character->GetComponent<AudioSource>()), "Master/SFX/Player");

  // Half a minute of running: the speed ratio climbs past every layer's start.
  TrackManager* tm = TrackManager::instance();
  ASSERT_NE(tm, nullptr);
  ASSERT_TRUE(RunUntil([&] { return tm->isMoving() && tm->speedRatio() > 0.8f; }, 30 * 45));
  RunUntil([] { return false; }, 10);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(player->stems[i].source->volume, GameAudio::kMusicVolume) << "layer " << i;
    EXPECT_TRUE(player->stems[i].source->isPlaying());
    EXPECT_EQ(player->stems[i].source->clip, GameMusic::RunLayer(static_cast<int>(i)));
  }
  // The layers were started together: they are at the same place of their loops.
  for (size_t i = 1; i < 4; ++i)
    EXPECT_NEAR(player->stems[i].source->time(), player->stems[0].source->time(), 1e-4) << "layer " << i;
}

}  // namespace
