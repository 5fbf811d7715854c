/*
 * Searches the build list at each request, keeping no result, and loads the menu scene only when
 * its name is found.
 */
#include "content/mesh/MenuReturn.h"

#include "minis/BackOnEscape.h"
#include "platform/scene/SceneManager.h"

using namespace engine;

bool MenuReturn::MenuListed() {
  for (int i = 0; i < SceneManager::sceneCountInBuildSettings(); ++i)
    if (SceneManager::NameOfBuildIndex(i) == kMenuScene) return true;
  return false;
}

void MenuReturn::Go() {
  if (MenuListed()) SceneManager::LoadScene(kMenuScene);
}

void MenuReturn::Update() {
  if (BackOnEscape::BackPressed()) Go();
}
