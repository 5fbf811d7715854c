#include "content/scenes/GameScenes.h"

#include "content/audio/GameAudio.h"
#include "content/menus/AttractScene.h"
#include "content/menus/LoadingScene.h"
#include "content/menus/MenuScene.h"
#include "content/menus/TitleScene.h"
#include "content/mesh/ShatterScene.h"
#include "content/minis/ArcheryScene.h"
#include "content/minis/ChainScene.h"
#include "content/minis/PlaygroundScene.h"
#include "content/minis/RiverScene.h"
#include "content/minis/ScratchScene.h"
#include "content/mesh/SliceScene.h"
#include "content/replay/ReplayScene.h"
#include "content/runner/RunnerContent.h"
#include "content/runner/RunnerScene.h"
#include "content/shop/ShopScene.h"
#include "content/snake/SnakeContent.h"
#include "content/snake/SnakeScenes.h"
#include "menus/DisplaySettings.h"

// The shop and snake scenes also carry preparation steps in their list entries, so not all content
// work happens here.
void GameScenes::RegisterContent() {
  RunnerContent::Register();
  // The player's display settings (reduced motion, larger text) hold from the first frame.
  DisplaySettings::Load();
}

namespace {

// Every scene starts with the game's persistent music player: the first scene makes it
// (before its own objects, so that their sources find its mixer; later scenes find it
// alive), so the frame target it sets and the music hold whichever scene the game starts on
// (the title, or one named on the command line), and no later switch of scenes builds it.
std::function<void()> WithMusicPlayer(std::function<void()> builder) {
  return [builder = std::move(builder)] {
    GameAudio::BuildMusicPlayer();
    if (builder) builder();
  };
}

std::vector<engine::SceneEntry> WithMusicPlayer(std::vector<engine::SceneEntry> list) {
  for (engine::SceneEntry& e : list) e.builder = WithMusicPlayer(std::move(e.builder));
  return list;
}

}  // namespace

// {name, builder, caption shown in the scene menu (the name when empty), preparation steps
// run while the loading screen shows}. The title comes first: the game starts on it.
std::vector<engine::SceneEntry> GameScenes::BuildList() {
  return WithMusicPlayer({
      {TitleScene::kSceneName, TitleScene::Build, "Title"},
      {MenuScene::kSceneName, MenuScene::Build, "Scene menu"},
      {RunnerScene::kSceneName, RunnerScene::BuildScene, "Alley Runner"},
      {ShopScene::kSceneName, ShopScene::BuildScene, "Shop", ShopScene::Preparation()},
      {LoadingScene::kSceneName, LoadingScene::Build, "Loading"},
      {ReplayScene::kSceneName, ReplayScene::BuildScene, ReplayScene::kCaption},
      {AttractScene::kSceneName, AttractScene::BuildScene, AttractScene::kCaption},
      {SnakeScenes::kGameScene, SnakeScenes::BuildGameScene, "Snake", SnakeContent::Preparation()},
      {SnakeScenes::kTailScene, SnakeScenes::BuildTailScene, "Snake parade", SnakeContent::Preparation()},
      {SnakeScenes::kPathScene, SnakeScenes::BuildPathScene, "Long snake", SnakeContent::Preparation()},
      {SnakeScenes::kBreadcrumbScene, SnakeScenes::BuildBreadcrumbScene, "Follow the leader",
       SnakeContent::Preparation()},
      {SliceScene::kSceneName, SliceScene::BuildScene, "Slicing table"},
      {ShatterScene::kSceneName, ShatterScene::BuildScene, "Room of crates"},
      {ScratchScene::kSceneName, ScratchScene::Build, ScratchScene::kCaption},
      {ArcheryScene::kSceneName, ArcheryScene::Build, ArcheryScene::kCaption},
      {RiverScene::kSceneName, RiverScene::Build, RiverScene::kCaption},
      {ChainScene::kSceneName, ChainScene::Build, ChainScene::kCaption},
      {PlaygroundScene::kSceneName, PlaygroundScene::Build, PlaygroundScene::kCaption},
  });
}

std::vector<engine::SceneEntry> GameScenes::BuildListWith(std::string_view name, std::function<void()> builder) {
  std::vector<engine::SceneEntry> list = BuildList();
  for (engine::SceneEntry& e : list)
    if (e.name == name) e.builder = WithMusicPlayer(std::move(builder));
  return list;
}
