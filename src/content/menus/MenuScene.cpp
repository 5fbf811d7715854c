#include "content/menus/MenuScene.h"

#include <vector>

#include "content/menus/LoadingScene.h"
#include "content/menus/MenuWidgets.h"
#include "content/menus/TitleScene.h"
#include "content/shop/ShopScene.h"
#include "minis/BackOnEscape.h"
#include "minis/ButtonNavigator.h"
#include "minis/LevelLoader.h"
#include "minis/loadingbar.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/ScrollRect.h"

using namespace engine;
using W = MenuWidgets;

// Compares scene names, not build indices, so the result doesn't depend on the order of the build
// list.
bool MenuScene::Listed(std::string_view sceneName) {
  // The shop opens over the runner, from its menus.
  return sceneName != TitleScene::kSceneName && sceneName != kSceneName && sceneName != LoadingScene::kSceneName &&
         sceneName != ShopScene::kSceneName;
}

void MenuScene::Build() {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->setTag("MainCamera");
  Camera* camera = cam->AddComponent<Camera>();
  camera->clearFlags = CameraClearFlags::SolidColor;
  camera->backgroundColor = W::kBackdrop;

  GameObject* controls = GameObject::Create("Menu");
  loadingbar* bar = controls->AddComponent<loadingbar>();
  LevelLoader* loader = controls->AddComponent<LevelLoader>();
  BackOnEscape* esc = controls->AddComponent<BackOnEscape>();
  esc->backScene = TitleScene::kSceneName;

  Transform* c = W::Canvas("MenuCanvas", 10);
  // No backdrop panel: the camera clears to the same colour (a full-screen panel cost a
  // tenth of a core in a software renderer at 30 frames a second).
  W::ShadowLabel(W::Box("Heading", c, {0.5f, 1}, {0, -24}, {900, 90}), "SCENES", 72, TextAnchor::MiddleCenter,
                 W::kAccent);
  W::Label(W::Box("Sub", c, {0.5f, 1}, {0, -112}, {1000, 40}), "Pick one. Esc goes back.", 26,
           TextAnchor::MiddleCenter, W::kSoftText);

  // The list: a scrolling view over a grid that grows with its buttons.
  RectTransform* view = RectTransform::Create("List", c);
  view->anchorMin = {0, 0};
  view->anchorMax = {1, 1};
  view->setOffsetMin({40, 130});
  view->setOffsetMax({-40, -170});
  ScrollRect* scroll = view->gameObject()->AddComponent<ScrollRect>();
  scroll->horizontal = false;
  W::Panel(view, {0, 0, 0, 0.0f});  // catches drags between the buttons
  RectTransform* content = RectTransform::Create("Content", view->transform());
  content->anchorMin = {0, 1};
  content->anchorMax = {1, 1};
  content->pivot = {0.5f, 1};
  content->sizeDelta = {0, 0};
  GridLayoutGroup* grid = content->gameObject()->AddComponent<GridLayoutGroup>();
  grid->cellSize = {520, 84};
  grid->spacing = {24, 18};
  grid->childAlignment = TextAnchor::UpperCenter;
  grid->padding.top = 8;
  grid->padding.bottom = 8;
  content->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  scroll->content = content;

  Handle<loadingbar> loading(bar);
  std::vector<Handle<Button>> buttons;
  for (int i = 0; i < SceneManager::sceneCountInBuildSettings(); ++i) {
    if (!Listed(SceneManager::NameOfBuildIndex(i))) continue;
    Button* b = W::MakeButton("Scene", content->transform(), {0.5f, 0.5f}, {0, 0}, {520, 84},
                              SceneManager::CaptionOfBuildIndex(i), [loading, i] {
                                if (loadingbar* l = loading.get()) l->LoadLevel(i);
                              });
    b->gameObject()->setName(SceneManager::NameOfBuildIndex(i));
    buttons.emplace_back(b);
  }
  Handle<LevelLoader> back(loader);
  Button* backButton = W::MakeButton("Back", c, {0.5f, 0}, {0, 30}, {420, 80}, "Back to the title",
                                     [back] {
                                       if (LevelLoader* l = back.get()) l->LoadLevel(TitleScene::kSceneName);
                                     },
                                     W::Style::Secondary);
  buttons.emplace_back(backButton);

  Transform* overlay = W::Canvas("LoadingCanvas", 50);
  W::LoadingScreen screen = W::MakeLoadingScreen(overlay, "Esc or the Menu button brings you back here.");
  bar->loadingScreen = screen.screen;
  bar->slider = screen.slider;
  bar->sceneNameText = screen.caption;
  esc->blockWhileActive = screen.screen;

  ButtonNavigator* nav = controls->AddComponent<ButtonNavigator>();
  nav->buttons = std::move(buttons);
  nav->grid = grid;
  nav->scroll = scroll;
  nav->highlight = W::Highlight(c);
}
