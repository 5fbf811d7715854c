// Switching scenes from menu buttons: plain switches by name, switches through a loading
// screen by build index (the bar's 0.9 mapping, one load per press), the start button's
// first-start record, the object kept across switches, the frame-rate setting, Escape going
// back a level and keyboard control of a screen of buttons.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "minis/BackOnEscape.h"
#include "minis/ButtonNavigator.h"
#include "minis/LevelLoader.h"
#include "minis/LevelLoader1.h"
#include "minis/MainMenu.h"
#include "minis/StartButton.h"
#include "minis/loadingbar.h"
#include "minis/loadingbar1.h"
#include "minis/reloadobj.h"
#include "minis/vsync.h"
#include "platform/app/Application.h"
#include "platform/app/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "progress/PlayerData.h"
#include "support/ScenePlay.h"
#include "support/ScratchFolder.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A build list of small scenes that count how often they were built and prepared.
struct Counts {
  int built[4] = {0, 0, 0, 0};
  int prepared = 0;  // steps of "Far" run
};
Counts* g_Counts = nullptr;

// Where each scene's behaviours come from: "Menu" (index 0) gets whatever the test puts
// into g_MenuBuilder.
std::function<void()> g_MenuBuilder;

void SetList(int farSteps = 3) {
  std::vector<std::function<void()>> steps;
  for (int i = 0; i < farSteps; ++i) steps.push_back([] { ++g_Counts->prepared; });
  SceneManager::SetBuildList({
      {"Menu", [] { ++g_Counts->built[0]; if (g_MenuBuilder) g_MenuBuilder(); }, "The menu"},
      {"Near", [] { ++g_Counts->built[1]; GameObject::Create("near-object"); }},
      {"Far", [] { ++g_Counts->built[2]; GameObject::Create("far-object"); }, "Far away", steps},
      {"main", [] { ++g_Counts->built[3]; GameObject::Create("runner-object"); }},
  });
}

// Calls `press` in its Update (as a button pressed during a frame would), every frame.
class Presser : public Behaviour {
  ENGINE_COMPONENT(Presser)
 public:
  std::function<void()> press;
  void Update() override {
    if (press) press();
  }
};

// Writes the slider's value after every frame's tasks.
class BarProbe : public Behaviour {
  ENGINE_COMPONENT(BarProbe)
 public:
  Handle<Slider> slider;
  std::vector<float>* out = nullptr;
  void LateUpdate() override {
    if (slider.get() && out) out->push_back(slider->value());
  }
};

class Navigation : public ::testing::Test {
 protected:
  void SetUp() override {
    g_Counts = &counts;
    g_MenuBuilder = nullptr;
    Debug::ClearLines();
    Debug::SetEchoToStderr(false);
  }
  void TearDown() override {
    g_MenuBuilder = nullptr;
    g_Counts = nullptr;
    Debug::SetEchoToStderr(true);
    Debug::ClearLines();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.Frame(kDt);
  }
  // Loads the menu scene with `build` making its objects.
  void EnterMenu(std::function<void()> build, int farSteps = 3) {
    g_MenuBuilder = std::move(build);
    SetList(farSteps);
    SceneManager::LoadScene("Menu");
    Frames(1);
  }

  Counts counts;
  Engine e;
};

// ---- the loading bar ----

TEST(LoadingBar, MapsTheLoadersProgressOntoTheWholeBar) {
  const struct {
    float progress, bar;
  } cases[] = {{0.0f, 0.0f},  {0.3f, 1.0f / 3.0f}, {0.45f, 0.5f},
               {0.9f, 1.0f},  {0.95f, 1.0f},       {1.0f, 1.0f},
               {-0.2f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  for (const auto& c : cases) EXPECT_NEAR(loadingbar::BarValue(c.progress), c.bar, 1e-6f) << "progress " << c.progress;
}

TEST_F(Navigation, TheBarFollowsTheLoadEachFrameAndALoadDoneAtOnceNeverTouchesIt) {
  GameObject* host = GameObject::Create("host");
  loadingbar* bar = host->AddComponent<loadingbar>();
  Slider* slider = GameObject::Create("bar")->AddComponent<Slider>();
  slider->SetValueWithoutNotify(0.25f);

  auto done = std::make_shared<AsyncOperation>();
  done->Complete(AsyncStatus::Succeeded);
  bar->StartCoroutine(loadingbar::FollowProgress(done, slider));
  Frames(2);
  EXPECT_FLOAT_EQ(slider->value(), 0.25f) << "a load finished within its first frame leaves the bar alone";

  auto op = std::make_shared<AsyncOperation>();
  op->SetProgress(0.45f);
  bar->StartCoroutine(loadingbar::FollowProgress(op, slider));
  EXPECT_FLOAT_EQ(slider->value(), 0.5f) << "the first value is written in the frame the load starts";
  op->SetProgress(0.9f);
  Frames(1);
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
  op->Complete(AsyncStatus::Succeeded);
  slider->SetValueWithoutNotify(0.1f);
  Frames(2);
  EXPECT_FLOAT_EQ(slider->value(), 0.1f) << "the task ends once the load is done";
}

// The menu scene of the tests: a loading bar with its screen, bar and caption.
struct LoadingMenu {
  Handle<loadingbar> bar;
  Handle<GameObject> screen;
  Handle<Slider> slider;
  Handle<Text> caption;
};

TEST_F(Navigation, ALoadingSwitchShowsTheScreenFillsTheBarStepByStepAndLoadsOnce) {
  LoadingMenu m;
  std::vector<float> seen;
  EnterMenu([&m, &seen] {
    GameObject* go = GameObject::Create("Menu");
    loadingbar* bar = go->AddComponent<LevelLoader1>();  // the same switch under its other name
    GameObject* screen = GameObject::Create("LoadingScreen");
    bar->loadingScreen = screen;
    bar->slider = screen->AddComponent<Slider>();
    bar->sceneNameText = screen->AddComponent<Text>();
    screen->SetActive(false);
    m = {bar, screen, bar->slider, bar->sceneNameText};
    BarProbe* probe = go->AddComponent<BarProbe>();
    probe->slider = bar->slider;
    probe->out = &seen;
  });
  Frames(1);
  seen.clear();
  // The press comes twice in its frame, and again in every frame of the load.
  Handle<loadingbar> bar = m.bar;
  GameObject::Create("presser")->AddComponent<Presser>()->press = [bar] {
    if (loadingbar* b = bar.get()) {
      b->LoadLevel(2);
      b->LoadLevel(2);
      b->LoadLevel(1);
    }
  };
  Frames(1);  // the first press
  EXPECT_TRUE(m.screen->activeSelf());
  EXPECT_EQ(m.caption->text, "Far away");
  for (int i = 0; i < 10 && testing_support::ActiveScene() == "Menu"; ++i) Frames(1);
  EXPECT_EQ(testing_support::ActiveScene(), "Far");
  EXPECT_EQ(counts.built[2], 1) << "one load however often the button was pressed";
  EXPECT_EQ(counts.built[1], 0);
  EXPECT_EQ(counts.prepared, 3) << "each preparation step ran once";
  // One preparation step per frame: empty in the frame of the press, a third more in each
  // frame after, full in the frame the new scene replaces this one.
  const std::vector<float> expected{0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f};
  ASSERT_EQ(seen.size(), expected.size());
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], expected[i], 1e-5f) << "frame " << i;
}

TEST_F(Navigation, AMissingSceneIsAnErrorLineAndNoSwitch) {
  Handle<loadingbar> bar;
  Handle<GameObject> screen;
  Handle<LevelLoader> byName;
  Handle<MainMenu> menu;
  EnterMenu([&] {
    GameObject* go = GameObject::Create("Menu");
    bar = go->AddComponent<loadingbar>();
    byName = go->AddComponent<LevelLoader>();
    menu = go->AddComponent<MainMenu>();
    screen = GameObject::Create("LoadingScreen");
    bar->loadingScreen = screen.get();
    screen->SetActive(false);
  });
  Debug::ClearLines();
  bar->LoadLevel(9);
  bar->LoadLevel(-1);
  byName->LoadLevel("Nowhere");
  menu->LoadScene("");
  Frames(3);
  EXPECT_EQ(testing_support::ActiveScene(), "Menu");
  EXPECT_EQ(counts.built[0], 1) << "the menu was not built again";
  EXPECT_FALSE(screen->activeSelf()) << "no loading screen for a load that never started";
  EXPECT_EQ(Debug::Count(LogLevel::Error), 4);
  bar->LoadLevel(1);  // a good index after a bad one still loads
  Frames(3);
  EXPECT_EQ(testing_support::ActiveScene(), "Near");
}

TEST_F(Navigation, PlainSwitchesHappenAtTheEndOfTheFrameOnce) {
  const struct {
    const char* how;
    std::function<void(GameObject*)> press;
  } cases[] = {
      {"LevelLoader", [](GameObject* go) { go->GetComponent<LevelLoader>()->LoadLevel("Near"); }},
      {"MainMenu", [](GameObject* go) { go->GetComponent<MainMenu>()->LoadScene("Near"); }},
  };
  for (const auto& c : cases) {
    counts = {};
    Handle<GameObject> menu;
    EnterMenu([&menu] {
      GameObject* go = GameObject::Create("Menu");
      go->AddComponent<LevelLoader>();
      go->AddComponent<MainMenu>();
      menu = go;
    });
    GameObject* target = menu.get();
    auto* p = GameObject::Create("presser")->AddComponent<Presser>();
    bool pressed = false;
    p->press = [&c, target, &pressed] {
      if (pressed) return;
      pressed = true;
      c.press(target);
      c.press(target);  // two presses in one frame
    };
    Frames(2);  // the presser starts, then presses
    EXPECT_EQ(testing_support::ActiveScene(), "Near") << c.how;
    EXPECT_EQ(counts.built[1], 1) << c.how << ": one switch, not two builds";
  }
}

// ---- the start button ----

TEST_F(Navigation, StartGameRecordsTheFirstStartOnlyThenEntersTheRunner) {
  testing_support::ScratchFolder data;
  ASSERT_FALSE(data.path().empty());
  Application::SetPersistentDataPath(data.path());
  const std::string file = data.path() + "/save.bin";
  auto savedFtue = [&] {
    PlayerData reader;
    reader.saveFile = file;
    reader.Read();
    return reader.ftueLevel;
  };
  const struct {
    int before;         // ftueLevel in memory when the button is pressed
    int savedAfter;     // ftueLevel in the file afterwards
  } cases[] = {{0, 1}, {1, 0}, {2, 0}};
  for (const auto& c : cases) {
    counts = {};
    PlayerData::DestroyInstance();
    std::filesystem::remove(file);
    PlayerData::Create();  // a new save with ftueLevel 0 on disk
    PlayerData::instance()->ftueLevel = c.before;
    Handle<StartButton> start;
    EnterMenu([&start] { start = GameObject::Create("Title")->AddComponent<StartButton>(); });
    start->StartGame();
    Frames(1);
    EXPECT_EQ(testing_support::ActiveScene(), "main") << "ftueLevel " << c.before;
    EXPECT_EQ(PlayerData::instance()->ftueLevel, c.before == 0 ? 1 : c.before);
    EXPECT_EQ(savedFtue(), c.savedAfter) << "ftueLevel " << c.before << ": saved only on the first start";
  }
  // With no player data yet, the button reads the save first.
  PlayerData::DestroyInstance();
  Handle<StartButton> start;
  EnterMenu([&start] { start = GameObject::Create("Title")->AddComponent<StartButton>(); });
  start->StartGame();
  Frames(1);
  ASSERT_NE(PlayerData::instance(), nullptr);
  EXPECT_EQ(savedFtue(), 1);
  EXPECT_EQ(testing_support::ActiveScene(), "main");
}

// ---- kept objects, frame rate, a loading screen of its own ----

TEST_F(Navigation, TheNewestCopyOfAKeptObjectSurvives) {
  EnterMenu([] {
    GameObject* keeper = GameObject::Create("Keeper");
    keeper->AddComponent<reloadobj>();
  });
  GameObject* first = GameObject::Find("Keeper");
  ASSERT_NE(first, nullptr);
  const ObjectId firstId = first->id();
  SceneManager::LoadScene("Near");
  Frames(1);
  ASSERT_NE(GameObject::Find("Keeper"), nullptr) << "kept across the switch";
  EXPECT_EQ(GameObject::Find("Keeper")->id(), firstId);
  SceneManager::LoadScene("Menu");
  Frames(1);
  std::vector<GameObject*> all;
  for (size_t i = 0; i < e.keptScene()->objectCount(); ++i)
    if (e.keptScene()->objectAt(i)->name() == "Keeper") all.push_back(e.keptScene()->objectAt(i));
  ASSERT_EQ(all.size(), 1u);
  EXPECT_NE(all[0]->id(), firstId) << "the copy carried over was destroyed, the new one kept";
}

TEST_F(Navigation, VsyncTurnsSyncOffAndAimsAtSixtyFrames) {
  Application::SetVSyncCount(1);
  Application::SetTargetFrameRate(-1);
  GameObject::Create("rate")->AddComponent<vsync>();
  EXPECT_EQ(Application::vSyncCount(), 1) << "not before its first frame";
  Frames(1);
  EXPECT_EQ(Application::vSyncCount(), 0);
  EXPECT_EQ(Application::targetFrameRate(), 60);
  Application::SetVSyncCount(1);
  Application::SetTargetFrameRate(-1);
}

TEST_F(Navigation, ALoadingSceneLoadsItsOwnSceneBeforeItsFirstFrame) {
  EnterMenu([] {
    loadingbar1* bar = GameObject::Create("Loader")->AddComponent<loadingbar1>();
    bar->sceneIndex = 1;
  });
  EXPECT_EQ(testing_support::ActiveScene(), "Menu");
  Frames(3);
  EXPECT_EQ(testing_support::ActiveScene(), "Near");
}

// ---- going back ----

TEST_F(Navigation, EscapeGoesBackOneLevelOrQuits) {
  const struct {
    const char* backScene;
    KeyCode key;
    bool blocked;
    const char* sceneAfter;
    bool quits;
  } cases[] = {
      {"Near", KeyCode::Escape, false, "Near", false},
      {"Near", KeyCode::JoystickButton1, false, "Near", false},
      {"", KeyCode::Escape, false, "Menu", true},
      {"Near", KeyCode::Escape, true, "Menu", false},
      {"Near", KeyCode::Space, false, "Menu", false},
  };
  for (const auto& c : cases) {
    Application::ClearQuitRequest();
    Input::Reset();
    EnterMenu([&c] {
      BackOnEscape* back = GameObject::Create("Menu")->AddComponent<BackOnEscape>();
      back->backScene = c.backScene;
      GameObject* popup = GameObject::Create("Popup");
      popup->SetActive(c.blocked);
      back->blockWhileActive = popup;
    });
    Input::FeedKey(c.key, true);
    Frames(1);
    Input::FeedKey(c.key, false);
    Frames(1);
    EXPECT_EQ(testing_support::ActiveScene(), c.sceneAfter) << "back to '" << c.backScene << "' blocked " << c.blocked;
    EXPECT_EQ(Application::quitRequested(), c.quits);
  }
}

// ---- keyboard control of buttons ----

TEST_F(Navigation, TheKeysMoveOverUsableButtonsAndPressTheHighlightedOne) {
  std::vector<int> presses(4, 0);
  Handle<ButtonNavigator> nav;
  Handle<Button> hidden;
  EnterMenu([&] {
    GameObject* canvas = GameObject::Create("Canvas");
    RectTransform::GetOrAdd(canvas);
    canvas->AddComponent<Canvas>();
    ButtonNavigator* n = canvas->AddComponent<ButtonNavigator>();
    for (int i = 0; i < 4; ++i) {
      RectTransform* r = RectTransform::Create("B" + std::to_string(i), canvas->transform());
      r->gameObject()->AddComponent<Image>();
      Button* b = r->gameObject()->AddComponent<Button>();
      b->onClick.AddListener([&presses, i] { ++presses[static_cast<size_t>(i)]; });
      n->buttons.emplace_back(b);
    }
    n->highlight = RectTransform::Create("Highlight", canvas->transform());
    hidden = n->buttons[1];
    nav = n;
  });
  hidden->gameObject()->SetActive(false);
  auto key = [&](KeyCode k) {
    Input::FeedKey(k, true);
    Frames(1);
    Input::FeedKey(k, false);
    Frames(1);
  };
  EXPECT_FALSE(nav->highlight->gameObject()->activeSelf()) << "no highlight until a key moves it";
  key(KeyCode::Return);
  EXPECT_EQ(presses, (std::vector<int>{1, 0, 0, 0})) << "Return presses the first button";
  key(KeyCode::DownArrow);
  EXPECT_EQ(nav->selectedIndex(), 2) << "the inactive button is stepped over";
  EXPECT_TRUE(nav->highlight->gameObject()->activeSelf());
  EXPECT_EQ(nav->highlight->transform()->parent(), nav->buttons[2]->transform());
  key(KeyCode::JoystickDpadDown);
  key(KeyCode::S);
  EXPECT_EQ(nav->selectedIndex(), 0) << "the list wraps";
  key(KeyCode::UpArrow);
  key(KeyCode::JoystickButton0);
  EXPECT_EQ(presses, (std::vector<int>{1, 0, 0, 1}));

  // In rows of two, a row step off the end lands on the last button (a "Back" below a
  // grid), and the next one wraps to the top.
  hidden->gameObject()->SetActive(true);
  nav->columns = 2;
  key(KeyCode::UpArrow);
  EXPECT_EQ(nav->selectedIndex(), 1) << "up from the last row";
  key(KeyCode::DownArrow);
  EXPECT_EQ(nav->selectedIndex(), 3);
  key(KeyCode::DownArrow);
  EXPECT_EQ(nav->selectedIndex(), 0) << "from the last button, down wraps to the first";
  key(KeyCode::RightArrow);
  EXPECT_EQ(nav->selectedIndex(), 1) << "across a row";
  key(KeyCode::LeftArrow);
  key(KeyCode::DownArrow);
  EXPECT_EQ(nav->selectedIndex(), 2);
  key(KeyCode::DownArrow);
  EXPECT_EQ(nav->selectedIndex(), 3) << "off the end of the rows: the last button";
}

}  // namespace
