#include "content/scenes/GameScenes.h"

#include "content/mesh/ShatterScene.h"
#include "content/mesh/SliceScene.h"
#include "content/runner/RunnerContent.h"
#include "content/runner/RunnerScene.h"

void GameScenes::RegisterContent() {
  RunnerContent::Register();
}

std::vector<engine::SceneEntry> GameScenes::BuildList() {
  return {
      {RunnerScene::kSceneName, RunnerScene::BuildScene},
      {SliceScene::kSceneName, SliceScene::BuildScene},
      {ShatterScene::kSceneName, ShatterScene::BuildScene},
  };
}

std::vector<engine::SceneEntry> GameScenes::BuildListWith(std::string_view name, std::function<void()> builder) {
  std::vector<engine::SceneEntry> list = BuildList();
  for (engine::SceneEntry& e : list)
    if (e.name == name) e.builder = std::move(builder);
  return list;
}
