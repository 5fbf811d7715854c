#pragma once
// The game's scenes: the one explicit build list (name and builder, in build-index order)
// and the content every scene needs in the catalog. The game and the tools call
// RegisterContent() once, then SceneManager::SetBuildList(BuildList()).
//
// Adding a scene is adding its line to BuildList() (and its content to RegisterContent());
// the scene menu is made from this list. Every entry's builder (BuildListWith's too) first
// makes the persistent music player, or finds the one an earlier scene made.

#include <functional>
#include <string_view>
#include <vector>

#include "platform/scene/SceneManager.h"

class GameScenes {
 public:
  // Registers the templates and data assets of every scene in the current engine's catalog
  // (the catalog is emptied when an engine is torn down), and puts the player's display
  // settings in force (read from the persistent data folder, which must be set by then).
  static void RegisterContent();
  static std::vector<engine::SceneEntry> BuildList();
  // The build list with the builder of scene `name` replaced (tools that set a scene up
  // their own way, such as a seeded runner).
  static std::vector<engine::SceneEntry> BuildListWith(std::string_view name, std::function<void()> builder);
};
