/*
 * Sets up a camera, a fallback message with a button back, and a loading screen on top of them.
 * The loadingbar1 component receives the screen's parts and the snake game's build index;
 * LevelLoader and BackOnEscape on the same object both lead to the title.
 */
#include "content/menus/LoadingScene.h"

#include "content/menus/MenuWidgets.h"
#include "content/menus/TitleScene.h"
#include "content/snake/SnakeScenes.h"
#include "minis/BackOnEscape.h"
#include "minis/LevelLoader.h"
#include "minis/loadingbar1.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"

using namespace engine;
using W = MenuWidgets;

void LoadingScene::Build() {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->setTag("MainCamera");
  Camera* camera = cam->AddComponent<Camera>();
  camera->clearFlags = CameraClearFlags::SolidColor;
  camera->backgroundColor = W::kBackdrop;

  Transform* c = W::Canvas("LoadingCanvas", 10);
  // Under the loading screen, seen only when there is nothing to load.
  W::Label(W::Box("Nothing", c, {0.5f, 0.5f}, {0, 60}, {1000, 60}), "The snake game is not in this build.", 36,
           TextAnchor::MiddleCenter, W::kSoftText);
  GameObject* controls = GameObject::Create("Controls");
  // The action keeps a handle, so pressing the button once the loader is gone has no effect.
  Handle<LevelLoader> back(controls->AddComponent<LevelLoader>());
  W::MakeButton("Back", c, {0.5f, 0.5f}, {0, -40}, {360, 80}, "Back to the title", [back] {
    if (LevelLoader* l = back.get()) l->LoadLevel(TitleScene::kSceneName);
  });

  // Made after the message and the button, so that it comes later among the canvas's children and
  // covers them when shown.
  W::LoadingScreen screen =
      W::MakeLoadingScreen(c, "Steer with ← → or A D, the stick, or by holding a half of the screen.");
  loadingbar1* bar = controls->AddComponent<loadingbar1>();
  bar->loadingScreen = screen.screen;
  bar->slider = screen.slider;
  bar->sceneNameText = screen.caption;
  // Looked up by name, so reordering the build list needs no change here.
  bar->sceneIndex = SceneManager::BuildIndexOf(SnakeScenes::kGameScene);
  BackOnEscape* esc = controls->AddComponent<BackOnEscape>();
  esc->backScene = TitleScene::kSceneName;
  esc->blockWhileActive = screen.screen;
}
