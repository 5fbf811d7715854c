#include "content/menus/TitleScene.h"

#include "content/menus/AttractScene.h"
#include "content/menus/LicenceNotice.h"
#include "content/menus/LoadingScene.h"
#include "content/menus/MenuScene.h"
#include "content/menus/MenuWidgets.h"
#include "content/menus/TitleStreet.h"
#include "flow/RegistryLoader.h"
#include "minis/BackOnEscape.h"
#include "minis/ButtonNavigator.h"
#include "minis/IdleTimer.h"
#include "minis/LevelLoader.h"
#include "minis/MainMenu.h"
#include "minis/StartButton.h"
#include "platform/app/Application.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/text/Tr.h"
#include "platform/ui/Image.h"

using namespace engine;
using W = MenuWidgets;

void TitleScene::Build() {
  // The music player is there already (the build list's entry makes it first). The runner's character and theme registries load while the title is up, so the loadout
  // finds them and shows its character at once when the player presses Play (it looks for
  // a registry that is still loading again only a second later).
  RegistryLoader::LoadRegistries();

  GameObject* cam = GameObject::Create("Main Camera");
  cam->setTag("MainCamera");
  Camera* camera = cam->AddComponent<Camera>();
  TitleStreet::Build(camera);

  GameObject* controls = GameObject::Create("Title");
  StartButton* start = controls->AddComponent<StartButton>();
  LevelLoader* loader = controls->AddComponent<LevelLoader>();
  MainMenu* menu = controls->AddComponent<MainMenu>();
  BackOnEscape* back = controls->AddComponent<BackOnEscape>();  // no scene to go back to: Escape quits
  // Left alone for a while, the title shows a run played by the autopilot behind its name.
  IdleTimer* idle = controls->AddComponent<IdleTimer>();
  idle->seconds = AttractScene::kIdleSeconds;
  idle->sceneName = AttractScene::kSceneName;

  Transform* c = W::Canvas("TitleCanvas", 10);
  // The alley shows behind the name; the name and the buttons carry their own outlines and
  // panels (a full-screen panel cost a tenth of a core in a software renderer).
  Text* name = W::ShadowLabel(W::Box("Name", c, {0.5f, 1}, {0, -40}, {700, 110}), "ALLEY RUNNER", 84,
                              TextAnchor::MiddleCenter, W::kAccent);
  name->outlineColor = W::kOutline;
  name->outlineWidth = 3.0f;
  Text* tagline = W::Label(W::Box("Tagline", c, {0.5f, 1}, {0, -150}, {680, 80}),
                           Tr("Run the alleys, play snake, try the little scenes"), 28, TextAnchor::UpperCenter,
                           W::kSoftText);
  tagline->wrap = true;
  tagline->color = {1, 1, 1, 1};
  tagline->outlineColor = W::kOutline;
  tagline->outlineWidth = 2.0f;

  RectTransform* column = W::Box("Buttons", c, {0.5f, 0.42f}, {0, 0}, {460, 342});
  column->pivot = {0.5f, 0.5f};
  Transform* col = column->transform();
  Button* play = W::MakeButton("Play", col, {0.5f, 1}, {0, 0}, {440, 84}, Tr("Play"),
                               W::On<StartButton>(start, [](StartButton& s) { s.StartGame(); }));
  W::CaptionOf(play)->fontSize = 38;
  Button* snakeButton = W::MakeButton("Snake", col, {0.5f, 1}, {0, -98}, {440, 72}, Tr("Snake"),
                                      W::On<LevelLoader>(loader, [](LevelLoader& l) { l.LoadLevel(LoadingScene::kSceneName); }),
                                      W::Style::Secondary);
  Button* scenes = W::MakeButton("Scenes", col, {0.5f, 1}, {0, -184}, {440, 72}, Tr("All scenes"),
                                 W::On<MainMenu>(menu, [](MainMenu& m) { m.LoadScene(MenuScene::kSceneName); }),
                                 W::Style::Secondary);
  Button* quit = W::MakeButton("Quit", col, {0.5f, 1}, {0, -270}, {440, 72}, Tr("Quit"), [] { Application::Quit(); },
                               W::Style::Secondary);

  Text* keys = W::Label(W::Box("Keys", c, {0.5f, 0}, {0, 20}, {680, 70}),
                       "Enter or A: choose  ·  arrows or d-pad: move  ·  Esc: quit", 22, TextAnchor::LowerCenter,
                       W::kSoftText);
  keys->wrap = true;
  keys->color = {1, 1, 1, 1};
  keys->outlineColor = W::kOutline;
  keys->outlineWidth = 2.0f;

  ButtonNavigator* nav = controls->AddComponent<ButtonNavigator>();
  nav->buttons = {play, snakeButton, scenes, quit};
  nav->highlight = W::Highlight(col);

  // Over it all at every start until accepted: the terms notice.
  // (The demo waits for it too: nobody is idle in front of a question.)
  LicenceNotice::Build({Handle<Behaviour>(nav), Handle<Behaviour>(back), Handle<Behaviour>(idle)});
}
