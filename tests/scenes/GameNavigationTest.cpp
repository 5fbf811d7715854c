// The game's own scenes played through the screen, headless, frame by frame: the title, the
// scene menu made from the build list, the loading screens, the snake game to its end and
// back, and Escape going back one level at a time.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "content/menus/MenuWidgets.h"
#include "content/minis/StationTabs.h"
#include "content/scenes/GameScenes.h"
#include "platform/app/Application.h"
#include "platform/app/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "progress/PlayerData.h"
#include "snake/SnakeTail.h"
#include "snake/moverotation.h"
#include "support/EngineTest.h"
#include "support/ScenePlay.h"

using namespace engine;
using namespace testing_support;

namespace {

constexpr float kDt = 1.0f / 60.0f;

class GameNavigation : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Screen::SetSize(1080, 1920);
    GameScenes::RegisterContent();
  }
  void Start(std::vector<SceneEntry> list) {
    SceneManager::SetBuildList(std::move(list));
    SceneManager::LoadScene(0);
    Frames(1);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.Frame(kDt);
  }
  bool RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames && !done(); ++i) e.Frame(kDt);
    return done();
  }
  // A tap on the button captioned `caption` after a frame, so that a scene just loaded has
  // been laid out.
  void Tap(const std::string& caption) {
    Frames(1);
    TapButton(caption, kDt);
  }
  void Key(KeyCode k) { PressKey(k, kDt); }
  static Slider* LoadingBar() {
    GameObject* screen = GameObject::Find("LoadingScreen");
    return screen ? screen->GetComponentInChildren<Slider>() : nullptr;
  }
};

// A first start shows the terms over the title: the title's buttons and keys do nothing
// until they are accepted; once accepted, a later start goes straight to the title.
TEST_F(GameNavigation, TheKeyboardHighlightShowsOnDarkAndOnLightGround) {
  // The outline goes round buttons on the dark screens and on the shop's light rows: it
  // needs a light part and a dark part.
  Transform* canvas = MenuWidgets::Canvas("Canvas", 0);
  RectTransform* h = MenuWidgets::Highlight(canvas);
  std::vector<Image*> parts;
  h->gameObject()->GetComponentsInChildren<Image>(parts, true);
  float lightest = 0, darkest = 1;
  for (const Image* img : parts) {
    const float luma = 0.2126f * img->color.r + 0.7152f * img->color.g + 0.0722f * img->color.b;
    lightest = std::max(lightest, luma);
    darkest = std::min(darkest, luma);
  }
  EXPECT_GT(lightest, 0.8f);
  EXPECT_LT(darkest, 0.2f);
}

TEST_F(GameNavigation, TheTermsCoverTheTitleUntilAccepted) {
  Start(GameScenes::BuildListWith("main", [] { GameObject::Create("runner stand-in"); }));
  ASSERT_EQ(ActiveScene(), "Title");
  EXPECT_TRUE(Shows("BEFORE YOU PLAY"));
  Tap("All scenes");
  Key(KeyCode::Return);  // presses "Accept", the notice's first button, not the title's "Play"
  EXPECT_EQ(ActiveScene(), "Title");
  EXPECT_FALSE(Shows("BEFORE YOU PLAY"));
  EXPECT_TRUE(PlayerData::instance()->licenceAccepted);
  Frames(2);
  Key(KeyCode::Return);  // now the title's keys: "Play"
  EXPECT_EQ(ActiveScene(), "main");
  Start(GameScenes::BuildList());
  EXPECT_FALSE(Shows("BEFORE YOU PLAY"));
}

TEST_F(GameNavigation, TitleToMenuToSnakeThreeLivesLostAndBackAtTheMenu) {
  Start(GameScenes::BuildList());
  ASSERT_EQ(ActiveScene(), "Title");
  Tap("Accept");  // the first start's terms
  EXPECT_TRUE(Shows("ALLEY RUNNER"));

  Tap("All scenes");
  ASSERT_EQ(ActiveScene(), "MenuScene");
  Tap("Snake");
  // The loading screen shows the scene's name and a bar that fills frame by frame.
  GameObject* screen = GameObject::Find("LoadingScreen");
  ASSERT_NE(screen, nullptr) << "the loading screen shows";
  EXPECT_EQ(screen->transform()->Find("SceneName")->gameObject()->GetComponent<Text>()->text, "Snake");
  std::vector<float> bar;
  ASSERT_TRUE(RunUntil([&] {
    if (Slider* s = LoadingBar(); s && ActiveScene() == "MenuScene") bar.push_back(s->value());
    return ActiveScene() == "SnakeScene";
  }, 60));
  ASSERT_GE(bar.size(), 3u) << "the bar was seen filling";
  for (size_t i = 1; i < bar.size(); ++i) EXPECT_GE(bar[i], bar[i - 1]);
  EXPECT_GT(bar.back(), bar.front());

  // Left alone, the snake runs into the wall three times.
  Frames(1);
  ASSERT_TRUE(Shows("3 LIVES LEFT"));
  ASSERT_TRUE(RunUntil([] { return Shows("0 LIVES LEFT"); }, 60 * 30));
  EXPECT_TRUE(Shows("GAME OVER"));
  Frames(60 * 2);
  EXPECT_EQ(ActiveScene(), "SnakeScene") << "the menu comes back 3 s after the last life";
  ASSERT_TRUE(RunUntil([] { return ActiveScene() == "MenuScene"; }, 75));
  EXPECT_TRUE(Shows("SCENES"));
}

TEST_F(GameNavigation, TheMenuOffersEveryOtherSceneOfTheBuildListAndLoadsOncePerPress) {
  int extraBuilt = 0;
  std::vector<SceneEntry> list = GameScenes::BuildList();
  list.push_back({"ExtraScene", [&extraBuilt] {
                    ++extraBuilt;
                    GameObject::Create("extra");
                  },
                  "A scene added later"});
  SceneManager::SetBuildList(list);
  SceneManager::LoadScene("MenuScene");
  Frames(1);
  for (const SceneEntry& entry : list) {
    const std::string caption = entry.caption.empty() ? entry.name : entry.caption;
    const bool listed =
        entry.name != "Title" && entry.name != "MenuScene" && entry.name != "Loading" && entry.name != "shop";
    EXPECT_EQ(ButtonsCaptioned(caption).size(), listed ? 1u : 0u) << entry.name;
  }
  ASSERT_EQ(ButtonsCaptioned("A scene added later").size(), 1u);
  Button* extra = ButtonsCaptioned("A scene added later")[0];
  extra->Press();
  extra->Press();
  GameObject* screen = GameObject::Find("LoadingScreen");
  ASSERT_NE(screen, nullptr);
  Text* name = screen->transform()->Find("SceneName")->gameObject()->GetComponent<Text>();
  EXPECT_EQ(name->text, "A scene added later") << "on the loading screen";
  ASSERT_TRUE(RunUntil([] { return ActiveScene() == "ExtraScene"; }, 30));
  Frames(5);
  EXPECT_EQ(extraBuilt, 1);
}

TEST_F(GameNavigation, PlayRecordsTheFirstStartAndEntersTheRunner) {
  Start(GameScenes::BuildListWith("main", [] { GameObject::Create("runner stand-in"); }));
  Tap("Accept");
  Tap("Play");
  EXPECT_EQ(ActiveScene(), "main");
  ASSERT_NE(PlayerData::instance(), nullptr);
  EXPECT_EQ(PlayerData::instance()->ftueLevel, 1);
  PlayerData saved;
  saved.saveFile = data.path() + "/save.bin";
  saved.Read();
  EXPECT_EQ(saved.ftueLevel, 1);
}

TEST_F(GameNavigation, TheTitlesSnakeButtonGoesThroughTheLoadingScene) {
  Start(GameScenes::BuildList());
  Tap("Accept");
  Tap("Snake");
  EXPECT_EQ(ActiveScene(), "Loading");
  ASSERT_TRUE(RunUntil([] { return ActiveScene() == "SnakeScene"; }, 30));
}

TEST_F(GameNavigation, EscapeGoesFromASceneToTheMenuToTheTitleAndThenQuits) {
  const char* scenes[] = {"SnakeScene", "SnakeTailScene", "PathSnakeScene", "BreadcrumbScene"};
  for (const char* scene : scenes) {
    Application::ClearQuitRequest();
    SceneManager::SetBuildList(GameScenes::BuildList());
    SceneManager::LoadScene(scene);
    Frames(2);
    ASSERT_EQ(ActiveScene(), scene);
    Key(KeyCode::Escape);
    EXPECT_EQ(ActiveScene(), "MenuScene") << scene;
    Key(KeyCode::Escape);
    EXPECT_EQ(ActiveScene(), "Title") << scene;
    EXPECT_FALSE(Application::quitRequested());
    Key(KeyCode::Escape);
    EXPECT_TRUE(Application::quitRequested()) << scene;
  }
}

TEST_F(GameNavigation, EverySnakeSceneHasAWayBackOnScreen) {
  const char* scenes[] = {"SnakeScene", "SnakeTailScene", "PathSnakeScene", "BreadcrumbScene"};
  for (const char* scene : scenes) {
    SceneManager::SetBuildList(GameScenes::BuildList());
    SceneManager::LoadScene(scene);
    Frames(30);
    Tap("Menu");
    EXPECT_EQ(ActiveScene(), "MenuScene") << scene;
  }
}

// The one-line hint at the bottom of each small scene fits its band, on a desktop's wide
// screen and on a portrait phone where it wraps (the snake scenes' longest hint took three
// lines in a band of two and ran over its edges).
TEST_F(GameNavigation, EveryScenesHintFitsItsBandWideAndOnAPhone) {
  const char* scenes[] = {"SnakeScene",   "SnakeTailScene", "PathSnakeScene", "BreadcrumbScene",
                          "SliceScene",   "ShatterScene", "ScratchScene",   "ArcheryScene",   "RiverScene",
                          "ChainScene",   "PlaygroundScene"};
  const Vector2 screens[] = {{1280, 720}, {540, 960}};
  SceneManager::SetBuildList(GameScenes::BuildList());
  for (const Vector2 size : screens) {
    Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
    for (const char* scene : scenes) {
      SCOPED_TRACE(std::string(scene) + " at " + std::to_string(static_cast<int>(size.x)));
      SceneManager::LoadScene(scene);
      Frames(3);
      ASSERT_EQ(ActiveScene(), scene);
      GameObject* hintObject = GameObject::Find("Hint");
      ASSERT_NE(hintObject, nullptr);
      Text* hint = hintObject->GetComponent<Text>();
      ASSERT_NE(hint, nullptr);
      const Rect band = hintObject->GetComponent<RectTransform>()->rect();
      EXPECT_LE(hint->PreferredHeight(band.width), band.height) << hint->text;
      // The playground puts each station's own hint there.
      GameObject* tabsObject = GameObject::Find("Tabs");
      if (StationTabs* tabs = tabsObject ? tabsObject->GetComponent<StationTabs>() : nullptr)
        for (const StationTabs::Station& station : tabs->stations) {
          hint->text = station.hint;
          EXPECT_LE(hint->PreferredHeight(band.width), band.height) << station.hint;
        }
    }
  }
}

// The parade's "Add a part" and the long snake's "Grow" are pressed by Space, Return or A
// too (a player without a pointer had no way to them).
TEST_F(GameNavigation, TheSnakeScenesCornerButtonsAnswerTheKeysAndTheGamepad) {
  SceneManager::SetBuildList(GameScenes::BuildList());
  SceneManager::LoadScene("SnakeTailScene");
  Frames(3);
  const std::vector<SnakeTail*> heads = ComponentsInScenes<SnakeTail>();
  ASSERT_EQ(heads.size(), 3u);
  const size_t before = heads[0]->tails.size();
  for (KeyCode k : {KeyCode::Space, KeyCode::Return, KeyCode::JoystickButton0}) Key(k);
  EXPECT_EQ(heads[0]->tails.size(), before + 3);

  SceneManager::LoadScene("PathSnakeScene");
  Frames(3);
  ASSERT_EQ(ComponentsInScenes<moverotation>().size(), 1u);
  moverotation* mover = ComponentsInScenes<moverotation>()[0];
  const size_t parts = mover->BodyParts->size();
  for (KeyCode k : {KeyCode::Space, KeyCode::JoystickButton0}) Key(k);
  EXPECT_EQ(mover->BodyParts->size(), parts + 2);
}

}  // namespace
