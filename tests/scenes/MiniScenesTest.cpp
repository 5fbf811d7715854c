// The mini-scenes played through the screen, headless, frame by frame: each is offered by
// the scene menu, shows its one-line hint, runs without an error and goes back to the menu
// by its button and by Escape; and each does what its hint promises when played: the card
// scratches off under a drag, an arrow shot from the bow scores on a target, the river
// keeps a handful of tiles however long the ride, the bridge has its ten pieces, and every
// playground station shows its own hint.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/minis/ArcheryScene.h"
#include "content/minis/ArcheryTarget.h"
#include "content/minis/ChainScene.h"
#include "platform/render/SpriteRenderer.h"
#include "content/minis/PlaygroundScene.h"
#include "content/minis/RiverScene.h"
#include "content/minis/ScratchScene.h"
#include "content/minis/StationTabs.h"
#include "content/scenes/GameScenes.h"
#include "minis/bow.h"
#include "minis/drag.h"
#include "minis/draw.h"
#include "minis/ground.h"
#include "minis/water.h"
#include "platform/app/Application.h"
#include "platform/app/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/EngineTest.h"
#include "support/ScenePlay.h"

using namespace engine;
using namespace testing_support;

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct MiniScene {
  const char* name;
  const char* caption;
};
const MiniScene kScenes[] = {
    {ScratchScene::kSceneName, ScratchScene::kCaption},   {ArcheryScene::kSceneName, ArcheryScene::kCaption},
    {RiverScene::kSceneName, RiverScene::kCaption},       {ChainScene::kSceneName, ChainScene::kCaption},
    {PlaygroundScene::kSceneName, PlaygroundScene::kCaption},
};

class MiniScenes : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Screen::SetSize(1280, 720);
    GameScenes::RegisterContent();
    SceneManager::SetBuildList(GameScenes::BuildList());
  }
  void Enter(const char* scene) {
    SceneManager::LoadScene(scene);
    Frames(2);
    ASSERT_EQ(ActiveScene(), scene);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.Frame(kDt);
  }
  static Text* Named(const char* name) {
    GameObject* go = GameObject::Find(name);
    return go ? go->GetComponent<Text>() : nullptr;
  }
  void Tap(const std::string& caption) { TapButton(caption, kDt); }
  void Key(KeyCode k) { PressKey(k, kDt); }
  // The screen pixel over a world point, as the main camera sees it.
  static Vector2 OnScreen(Vector3 world) {
    const Vector3 s = Camera::main()->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
};

TEST_F(MiniScenes, EachIsInTheMenuShowsItsHintRunsCleanAndGoesBack) {
  for (const MiniScene& m : kScenes) {
    SCOPED_TRACE(m.name);
    Debug::ClearLines();
    SceneManager::LoadScene("MenuScene");
    Frames(2);
    ASSERT_EQ(ButtonsCaptioned(m.caption).size(), 1u) << "offered by the menu";
    ButtonsCaptioned(m.caption)[0]->Press();  // (the list may need scrolling to show it)
    for (int i = 0; i < 120 && ActiveScene() != m.name; ++i) Frames(1);
    ASSERT_EQ(ActiveScene(), m.name);
    Frames(120);  // two seconds of it
    Text* hint = Named("Hint");
    ASSERT_NE(hint, nullptr);
    EXPECT_GT(hint->text.size(), 20u) << "a one-line hint";
    EXPECT_EQ(Debug::Count(LogLevel::Error), 0) << (Debug::Lines().empty() ? "" : Debug::Lines().back().message);
    EXPECT_EQ(Debug::Count(LogLevel::Warning), 0) << (Debug::Lines().empty() ? "" : Debug::Lines().back().message);
    Tap("Menu");
    Frames(1);
    EXPECT_EQ(ActiveScene(), "MenuScene") << "the Menu button";
    SceneManager::LoadScene(m.name);
    Frames(3);
    Key(KeyCode::Escape);
    Frames(1);
    EXPECT_EQ(ActiveScene(), "MenuScene") << "Escape";
  }
}

TEST_F(MiniScenes, ADragAcrossTheCardScratchesItOffAndTheStatusSaysHowMuch) {
  Enter(ScratchScene::kSceneName);
  draw* card = GameObject::Find("ScratchLayer")->GetComponent<draw>();
  const Vector3 middle = card->transform()->position();
  Input::FeedTouchDown(0, OnScreen(middle + Vector3(-3, 0, 0)));
  Frames(1);
  for (int i = 0; i <= 12; ++i) {
    Input::FeedTouchMove(0, OnScreen(middle + Vector3(-3.0f + 0.5f * static_cast<float>(i), 1.2f * ((i % 2) ? 1 : -1), 0)));
    Frames(1);
  }
  Input::FeedTouchUp(0, OnScreen(middle + Vector3(3, 0, 0)));
  Frames(2);
  EXPECT_GT(card->erasedPixels(), ScratchScene::kCardWidth * ScratchScene::kCardHeight / 10);
  EXPECT_NE(Named("Status")->text.find("% scratched"), std::string::npos);
  EXPECT_NE(Named("Status")->text, "0 % scratched");
  // With "Dots" chosen the card stays as it is and dots appear instead.
  const int64_t erased = card->erasedPixels();
  Tap("Dots");
  Input::FeedTouchDown(0, OnScreen(middle));
  Frames(5);
  Input::FeedTouchUp(0, OnScreen(middle));
  Frames(1);
  EXPECT_EQ(card->erasedPixels(), erased);
  EXPECT_GE(GameObject::FindGameObjectsWithTag("Dot").size(), 5u);
  Tap("Clear");
  Frames(1);
  EXPECT_TRUE(GameObject::FindGameObjectsWithTag("Dot").empty());
}

// Aimed on the low arc that passes through the target, an arrow scores, wherever the target
// stands in its range (the scene places its targets at random heights).
TEST_F(MiniScenes, AnArrowAimedAtATargetScoresAHit) {
  for (float height : {-2.0f, 0.7f, 2.6f}) {
    SCOPED_TRACE("target at height " + std::to_string(height));
    Enter(ArcheryScene::kSceneName);
    GameObject* target = GameObject::Find("Target");
    ASSERT_NE(target, nullptr);
    Vector3 at = target->transform()->position();
    at.y = height;
    target->transform()->setPosition(at);
    bow* b = GameObject::Find("Bow")->GetComponent<bow>();
    ASSERT_NE(b, nullptr);
    const float v = b->launchForce, g = -Physics2D::gravity().y;
    // The shot leaves from the shot point, which turns with the bow: aim, let the bow turn,
    // aim again from where the shot point now is.
    for (int pass = 0; pass < 3; ++pass) {
      const Transform* shot = b->shotPoint.get();
      const Vector3 from = shot ? shot->position() : b->transform()->position();
      const float dx = at.x - from.x, dy = at.y - from.y;
      const float disc = v * v * v * v - g * (g * dx * dx + 2 * dy * v * v);
      ASSERT_GT(disc, 0) << "the target is within the bow's reach";
      const float angle = std::atan((v * v - std::sqrt(disc)) / (g * dx));
      const Vector3 pivot = b->transform()->position();
      Input::FeedMousePosition(OnScreen(pivot + 4.0f * Vector3(std::cos(angle), std::sin(angle), 0)));
      Frames(2);
    }
    ArcheryTarget::ResetHits();
    Input::FeedMouseButton(0, true);
    Frames(1);
    Input::FeedMouseButton(0, false);
    for (int i = 0; i < 180 && ArcheryTarget::hits() == 0; ++i) Frames(1);
    EXPECT_EQ(ArcheryTarget::hits(), 1);
    Frames(2);
    EXPECT_NE(Named("Status")->text.find("Hits: 1"), std::string::npos);
    EXPECT_TRUE(GameObject::FindGameObjectsWithTag("Arrow").empty()) << "the arrow is gone";
  }
}

// The range is framed on a tall phone as on a wide screen: the bow, however it aims, its
// mound and the targets stay inside the view with room to spare (in portrait the mound
// stood cut at the left edge, the bow at it).
TEST_F(MiniScenes, TheBowItsMoundAndTheTargetsStayInViewOnAnyScreen) {
  for (Vector2 screen : {Vector2(540, 960), Vector2(1280, 720), Vector2(720, 1600)}) {
    SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
    Screen::SetSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
    Enter(ArcheryScene::kSceneName);
    const float margin = 0.02f * screen.x;  // pixels
    const auto inView = [&](const GameObject* g) {
      const Bounds b = g->GetComponent<SpriteRenderer>()->bounds();
      for (float x : {b.min().x, b.max().x}) {
        const float px = OnScreen({x, b.center.y, 0}).x;
        EXPECT_GE(px, margin) << g->name();
        EXPECT_LE(px, screen.x - margin) << g->name();
      }
    };
    inView(GameObject::Find("Mound"));
    const Transform* range = GameObject::Find("Targets")->transform();
    for (int i = 0; i < range->childCount(); ++i) inView(range->GetChild(i)->gameObject());
    GameObject* bowObj = GameObject::Find("Bow");
    const Vector3 pivot = bowObj->transform()->position();
    for (float a = -180; a < 180; a += 30) {
      const float r = a * math::kDeg2Rad;
      Input::FeedMousePosition(OnScreen(pivot + 3.0f * Vector3(std::cos(r), std::sin(r), 0)));
      Frames(2);
      inView(bowObj);
    }
  }
}

// Without a pointer: the up and down keys (or the stick) turn the bow, Space (or A) shoots
// where it points, a still mouse leaves that aim alone, and moving the mouse takes it back.
TEST_F(MiniScenes, TheKeysAimAndShootTheBowUntilThePointerMoves) {
  Enter(ArcheryScene::kSceneName);
  Transform* bowAt = GameObject::Find("Bow")->transform();
  const Vector3 bowPos = bowAt->position();
  Input::FeedMousePosition(OnScreen(bowPos + Vector3(4, 0, 0)));  // level, to the right
  Frames(2);
  const auto Elevation = [bowAt] { return std::atan2(bowAt->up().y, bowAt->up().x) * math::kRad2Deg; };
  EXPECT_NEAR(Elevation(), 0.0f, 1.0f);
  Input::FeedKey(KeyCode::UpArrow, true);
  Frames(30);  // half a second
  Input::FeedKey(KeyCode::UpArrow, false);
  Frames(2);
  const float raised = Elevation();
  EXPECT_GT(raised, 20.0f) << "the key raised the aim and the still mouse left it there";
  Input::FeedAxis("Vertical", -1.0f);
  Frames(10);
  Input::FeedAxis("Vertical", 0.0f);
  Frames(1);
  EXPECT_LT(Elevation(), raised - 5.0f) << "the stick lowers it";
  const float aimed = Elevation();
  for (KeyCode shoot : {KeyCode::Space, KeyCode::JoystickButton0}) Key(shoot);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag("Arrow").size(), 2u);
  Frames(1);
  EXPECT_NE(Named("Status")->text.find("Arrows: 2"), std::string::npos) << Named("Status")->text;
  EXPECT_NEAR(Elevation(), aimed, 0.5f) << "shooting keeps the aim";
  Input::FeedMousePosition(OnScreen(bowPos + Vector3(3, -3, 0)));
  Frames(1);
  EXPECT_NEAR(Elevation(), -45.0f, 1.0f) << "the moving mouse aims again";
}

TEST_F(MiniScenes, TheRiverKeepsAHandfulOfTilesOverALongRide) {
  Enter(RiverScene::kSceneName);
  water* river = GameObject::Find("River")->GetComponent<water>();
  ground* banks = GameObject::Find("Banks")->GetComponent<ground>();
  Transform* raft = GameObject::Find("Raft")->transform();
  size_t most = 0;
  for (int s = 0; s < 120; ++s) {  // two minutes, steering now and then
    Input::FeedKey(s % 20 < 5 ? KeyCode::LeftArrow : KeyCode::RightArrow, s % 10 < 3);
    Frames(60);
    most = std::max(most, river->trail().size() + banks->trail().size());
    ASSERT_GT(river->zSpwan, raft->position().z + RiverScene::kTileLength) << "water ahead of the raft";
    ASSERT_LE(std::abs(raft->position().x), RiverScene::kRiverHalfWidth - 1 + 1e-3f) << "on the river";
  }
  EXPECT_GT(raft->position().z, 600.0f) << "about 8 units a second";
  EXPECT_LE(most, 2u * (RiverScene::kTilesAhead + 3));
  EXPECT_EQ(Debug::Count(LogLevel::Warning), 0);
}

TEST_F(MiniScenes, TheBridgeHasItsTenPiecesAndTheFlyerIsBroughtBack) {
  Enter(ChainScene::kSceneName);
  EXPECT_EQ(GameObject::FindGameObjectsWithTag(ChainScene::kTileTag).size(), 11u);
  Transform* cam = Camera::main()->transform();
  const Vector3 start = cam->position();
  // Flying straight on for 14 s (1400 units) leaves the bridge's far end behind: the flyer is
  // brought back to the start, and never strays far from some piece of the bridge.
  Input::FeedKey(KeyCode::W, true);
  float farthest = 0;
  bool backAtStart = false;
  for (int f = 0; f < 60 * 14; ++f) {
    Frames(1);
    float nearest = 1e9f;
    for (GameObject* tile : GameObject::FindGameObjectsWithTag(ChainScene::kTileTag))
      nearest = std::min(nearest, glm::distance(cam->position(), tile->transform()->position()));
    farthest = std::max(farthest, nearest);
    backAtStart = backAtStart || glm::distance(cam->position(), start) < 2.0f;
  }
  Input::FeedKey(KeyCode::W, false);
  EXPECT_LT(farthest, 165.0f);
  EXPECT_TRUE(backAtStart);

  // Without a pointer the arrows (or the stick) look round: right turns right, up looks up.
  Input::FeedKey(KeyCode::RightArrow, true);
  Input::FeedKey(KeyCode::UpArrow, true);
  Frames(30);
  Input::FeedKey(KeyCode::RightArrow, false);
  Input::FeedKey(KeyCode::UpArrow, false);
  Frames(1);
  EXPECT_GT(cam->forward().x, 0.3f) << "turned right";
  EXPECT_GT(cam->forward().y, 0.3f) << "looking up";
}

// On the bridge a mouse click in the view holds the pointer, so the look follows every move
// of the mouse; a click on "Menu" does not hold it (it leaves); Escape lets it go first and
// goes back only after; leaving lets it go too.
TEST_F(MiniScenes, TheBridgeHoldsTheMouseFromAClickInTheViewUntilEscape) {
  const auto click = [&](Vector2 at) {
    Input::FeedMousePosition(at);
    Input::FeedMouseButton(0, true);
    Input::FeedTouchDown(-1, at, InputKind::Mouse);
    Frames(1);
    Input::FeedMouseButton(0, false);
    Input::FeedTouchUp(-1, at);
    Frames(1);
  };
  Enter(ChainScene::kSceneName);
  ASSERT_FALSE(Input::pointerLocked());
  click({640, 400});
  EXPECT_TRUE(Input::pointerLocked());
  // Held, the mouse turns the view far past where the window's edge would stop a cursor.
  Transform* cam = Camera::main()->transform();
  const Vector3 ahead = cam->forward();
  for (int i = 1; i <= 30; ++i) {
    Input::FeedMousePosition({640.0f + 100.0f * static_cast<float>(i), 400});
    Frames(1);
  }
  EXPECT_LT(glm::dot(ahead, cam->forward()), 0.0f) << "turned past a right angle, on with every move";
  Key(KeyCode::Escape);
  EXPECT_FALSE(Input::pointerLocked());
  EXPECT_EQ(ActiveScene(), ChainScene::kSceneName) << "the first Escape only lets the mouse go";
  const std::vector<Button*> menu = ButtonsCaptioned("Menu");
  ASSERT_EQ(menu.size(), 1u);
  click(menu[0]->GetComponent<RectTransform>()->worldRect().center());
  EXPECT_FALSE(Input::pointerLocked()) << "a press on a button is the button's";
  EXPECT_EQ(ActiveScene(), "MenuScene");

  Enter(ChainScene::kSceneName);
  click({640, 400});
  ASSERT_TRUE(Input::pointerLocked());
  SceneManager::LoadScene("MenuScene");
  Frames(2);
  EXPECT_FALSE(Input::pointerLocked()) << "leaving lets it go";
}

TEST_F(MiniScenes, EveryPlaygroundStationShowsItsOwnHint) {
  Enter(PlaygroundScene::kSceneName);
  StationTabs* tabs = GameObject::Find("Tabs")->GetComponent<StationTabs>();
  ASSERT_EQ(tabs->stations.size(), 6u);
  std::vector<std::string> hints;
  for (const StationTabs::Station& s : tabs->stations) {
    Tap(s.root->name());
    Frames(30);
    EXPECT_EQ(tabs->selected(), static_cast<int>(hints.size()));
    EXPECT_TRUE(s.root->activeSelf());
    EXPECT_EQ(Named("Hint")->text, s.hint);
    for (const std::string& h : hints) EXPECT_NE(h, s.hint);
    hints.push_back(s.hint);
  }
  EXPECT_EQ(Debug::Count(LogLevel::Error), 0);
}

// Without a pointer: Tab, Shift+Tab, Page Up / Down and the shoulder buttons step through
// the stations (round at the ends), and the arrows with Return pick a station's own buttons.
TEST_F(MiniScenes, TheKeysAndTheGamepadReachEveryPlaygroundStationAndItsButtons) {
  Enter(PlaygroundScene::kSceneName);
  StationTabs* tabs = GameObject::Find("Tabs")->GetComponent<StationTabs>();
  const int n = static_cast<int>(tabs->stations.size());
  struct Step {
    KeyCode key;
    bool shift;
    int selected;
  };
  const Step steps[] = {{KeyCode::Tab, false, 1},           {KeyCode::Tab, true, 0},
                        {KeyCode::PageUp, false, n - 1},    {KeyCode::PageDown, false, 0},
                        {KeyCode::JoystickButton5, false, 1}, {KeyCode::JoystickButton4, false, 0}};
  for (const Step& s : steps) {
    if (s.shift) Input::FeedKey(KeyCode::LeftShift, true);
    Key(s.key);
    if (s.shift) Input::FeedKey(KeyCode::LeftShift, false);
    EXPECT_EQ(tabs->selected(), s.selected) << static_cast<int>(s.key);
    EXPECT_TRUE(tabs->stations[static_cast<size_t>(s.selected)].root->activeSelf());
  }
  for (int i = 0; i < 3; ++i) Key(KeyCode::Tab);
  ASSERT_EQ(tabs->stations[static_cast<size_t>(tabs->selected())].root->name(), "Words");
  Key(KeyCode::RightArrow);
  Key(KeyCode::Return);
  Frames(1);
  EXPECT_NE(Named("Status")->text.find("\"apple\""), std::string::npos) << Named("Status")->text;
}

// On a touch screen (no mouse ever reported) what follows the pointer stays where the
// finger left it: the bow's aim and the kite did not fly off to the corner where the
// unreported mouse sits.
TEST_F(MiniScenes, WhatFollowsTheFingerStaysWhereItLiftedOnATouchScreen) {
  struct Case {
    const char* scene;
    const char* follower;
    Vector3 offset;  // from the follower's start, where the finger lifts
  };
  for (const Case& c : {Case{ArcheryScene::kSceneName, "Bow", {3, 3, 0}},
                        Case{PlaygroundScene::kSceneName, "Kite", {2.5f, 0.5f, 0}}}) {
    SCOPED_TRACE(c.scene);
    Input::Reset();
    Enter(c.scene);
    Transform* follower = GameObject::Find(c.follower)->transform();
    const Vector3 start = follower->position();
    const Vector2 at = OnScreen(start + c.offset);
    Input::FeedTouchDown(0, at);
    Frames(1);
    Input::FeedTouchUp(0, at);
    Frames(10);
    if (std::string(c.follower) == "Bow") {
      EXPECT_NEAR(std::atan2(follower->up().y, follower->up().x) * math::kRad2Deg, 45.0f, 2.0f);
    } else {
      EXPECT_NEAR(follower->position().x, start.x + c.offset.x, 0.05f);
      EXPECT_NEAR(follower->position().y, start.y + c.offset.y, 0.05f);
    }
  }
}

}  // namespace
