// Running scripts on a small screen: taps, typing, keys, holds, axes and swipes reach the
// game through engine::Input as a player's would (seen from a behaviour's Update and the
// widgets' own events); waits and expectations pass and fail with the line and what was
// seen; a quit or the end of the frames stops a script.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "automation/AutomationTestSupport.h"
#include "platform/core/Behaviour.h"

using namespace automation_test;

namespace {

// What the game sees of the input, frame by frame.
class InputProbe : public engine::Behaviour {
  ENGINE_COMPONENT(InputProbe)
 public:
  struct Seen {
    bool escapeDown = false, escapeUp = false, space = false, quitKey = false;
    float horizontal = 0;
    int touches = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position{0, 0};
    std::string typed;
  };
  std::vector<Seen> frames;
  engine::Handle<engine::GameObject> later;  // shown at the 10th frame
  void Update() override {
    Seen s;
    s.escapeDown = Input::GetKeyDown(KeyCode::Escape);
    s.escapeUp = Input::GetKeyUp(KeyCode::Escape);
    s.space = Input::GetKey(KeyCode::Space);
    s.quitKey = Input::GetKeyDown(KeyCode::F10);
    s.horizontal = Input::GetAxis("Horizontal");
    s.touches = Input::touchCount();
    if (s.touches > 0) {
      s.phase = Input::GetTouch(0).phase;
      s.position = Input::GetTouch(0).position;
    }
    s.typed = Input::inputString();
    frames.push_back(s);
    if (s.quitKey) Application::Quit();
    if (frames.size() == 10 && later) later->SetActive(true);
  }
};

class ScriptRunnerTest : public ScreenFixture {
 protected:
  ScriptRunnerTest() {
    start = MakeButton("Start", root(), {0, 100}, {200, 60}, "Start", &clicks);
    field = MakeField("Name", root(), {0, -100}, "Your name");
    field->characterLimit = 12;
    Text* l = Label(root(), "Later", {0, 250}, {200, 40});
    l->gameObject()->SetActive(false);
    probe = GameObject::Create("Probe")->AddComponent<InputProbe>();
    probe->later = l->gameObject();
  }
  Button* start = nullptr;
  InputField* field = nullptr;
  InputProbe* probe = nullptr;
  int clicks = 0;
};

}  // namespace

TEST_F(ScriptRunnerTest, ATapIsATouchAtTheButtonsCentreThatTheUiRoutes) {
  auto r = Run("wait 0.1\ntap \"Start\"");
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(host.frames, 5);
  ASSERT_EQ(probe->frames.size(), 5u);
  // The button's centre: (400, 400) on the 800 x 600 screen.
  EXPECT_EQ(probe->frames[3].phase, TouchPhase::Began);
  EXPECT_EQ(probe->frames[3].position, Vector2(400, 400));
  EXPECT_EQ(probe->frames[4].phase, TouchPhase::Ended);

  // A button switched off since: refused, nothing pressed.
  start->setInteractable(false);
  e.Frame(1.0f / 30);
  r = Run("\n\ntap \"Start\"");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.line, 3);
  EXPECT_EQ(r.message, "tap \"Start\": the button \"Start\" at (400, 200) is not interactable");
  EXPECT_EQ(clicks, 1);
}

TEST_F(ScriptRunnerTest, ATappedFieldTakesTypingAndClearing) {
  e.Frame(1.0f / 30);
  auto r = Run("type \"Ann\"");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message, "type: no text field is focused (tap one first)");
  r = Run("clear");
  EXPECT_EQ(r.message, "clear: no text field is focused (tap one first)");

  r = Run("tap \"Your name\"\ntype \"Ann Lee\"");
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_TRUE(field->isFocused());
  EXPECT_EQ(field->text(), "Ann Lee");
  // One character a frame, as typed keys.
  std::string typed;
  for (const auto& f : probe->frames) {
    EXPECT_LE(f.typed.size(), 1u);
    typed += f.typed;
  }
  EXPECT_EQ(typed, "Ann Lee");

  // Clearing works from wherever the caret is; typing again, with a character that no key
  // gives, and up to the field's limit.
  r = Run("key Home\nclear\nexpect no text \"Ann\"\ntype \"Zoë Quinn-Smithers\"");
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(field->text(), "Zoë Quinn-Sm");

  // The field's label shows what it holds, so the field can be tapped by that text now.
  r = Run("key Return\ntap \"Zoë Quinn-Sm\"\nclear");
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(field->text(), "");
  EXPECT_TRUE(field->isFocused());
}

TEST_F(ScriptRunnerTest, KeysHoldsAxesAndSwipesReachTheInputModel) {
  auto r = Run("key Escape\nhold Space 0.1\naxis Horizontal -0.5 0.1\nswipe up");
  ASSERT_TRUE(r.ok) << r.message;
  const auto& f = probe->frames;
  ASSERT_EQ(f.size(), 2u + 4u + 4u + 3u);
  EXPECT_TRUE(f[0].escapeDown);
  EXPECT_TRUE(f[1].escapeUp);
  for (size_t i = 2; i < 5; ++i) EXPECT_TRUE(f[i].space) << i;
  EXPECT_FALSE(f[5].space);
  for (size_t i = 6; i < 9; ++i) EXPECT_FLOAT_EQ(f[i].horizontal, -0.5f) << i;
  EXPECT_FLOAT_EQ(f[9].horizontal, 0.0f);
  // Down at the centre, moved up a tenth of the width, lifted.
  EXPECT_EQ(f[10].phase, TouchPhase::Began);
  EXPECT_EQ(f[10].position, Vector2(400, 300));
  EXPECT_EQ(f[11].phase, TouchPhase::Moved);
  EXPECT_EQ(f[11].position, Vector2(400, 380));
  EXPECT_EQ(f[12].phase, TouchPhase::Ended);
  EXPECT_EQ(clicks, 0);
}

TEST_F(ScriptRunnerTest, WaitsAndExpectationsPassOrSayWhatTheySaw) {
  struct Case {
    const char* script;
    bool stack;           // the scene has a state stack: "Loadout", then "Game" from frame 5
    int frames;           // frames run
    int failedLine;       // 0: the script passes
    const char* message;  // a part of the failure
  };
  const Case cases[] = {
      {"wait-for text \"Later\" 1", true, 10, 0, ""},
      {"wait 1", true, 30, 0, ""},
      {"wait-for text \"Never\" 0.5", true, 15, 1,
       "waited 0.5 s for a visible text containing \"Never\"; the visible texts are \"Start\", \"Your name\""},
      {"wait-for state Game 1", true, 5, 0, ""},
      {"wait-for state Over 0.2", true, 6, 1, "waited 0.2 s for state \"Over\"; the top state is \"Game\""},
      {"expect state Game", false, 0, 1, "expected state \"Game\"; the scene \"Untitled\" has no state stack"},
      {"expect state Game", true, 0, 1, "expected state \"Game\"; the top state is \"Loadout\""},
      {"expect text \"Sta\"", true, 0, 0, ""},
      {"wait 0.1\nexpect text \"Nope\"\nwait 5", true, 3, 2,
       "expected a visible text containing \"Nope\"; the visible texts are \"Start\", \"Your name\""},
      {"wait 0.1\nexpect no text \"Star\"", true, 3, 2,
       "expected no visible text containing \"Star\"; it shows in \"Start\""},
      {"expect scene Untitled", true, 0, 0, ""},
      {"wait-for scene Other 0.2", true, 6, 1, "waited 0.2 s for scene \"Other\"; the scene is \"Untitled\""},
  };
  for (const Case& c : cases) {
    host.frames = 0;
    host.state = nullptr;
    if (c.stack)
      host.state = [this]() -> std::optional<std::string> { return host.frames >= 5 ? "Game" : "Loadout"; };
    const auto r = Run(c.script);
    EXPECT_EQ(host.frames, c.frames) << c.script;
    if (c.failedLine == 0) {
      EXPECT_TRUE(r.ok) << c.script << ": " << r.message;
      continue;
    }
    EXPECT_FALSE(r.ok) << c.script;
    EXPECT_EQ(r.line, c.failedLine) << c.script;
    EXPECT_NE(r.message.find(c.message), std::string::npos) << c.script << " gave: " << r.message;
  }
}

TEST_F(ScriptRunnerTest, AQuitEndsAScriptOnlyWhenItComesInTheLastLine) {
  auto r = Run("wait 0.1\nkey F10");
  EXPECT_TRUE(r.ok) << r.message;
  EXPECT_TRUE(Application::quitRequested());
  Application::ClearQuitRequest();

  r = Run("key F10\nexpect text \"Start\"");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.line, 1);
  EXPECT_EQ(r.message, "the run stopped before this line ended: the game quit");
  Application::ClearQuitRequest();

  host.frameLimit = host.frames + 5;
  r = Run("wait 1");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message, "the run stopped before this line ended: out of frames");
}

TEST_F(ScriptRunnerTest, ADumpNamesTheSceneAndTheState) {
  host.state = [] { return std::optional<std::string>("Loadout"); };
  auto r = Run("wait 0.1\ndump\nshot nowhere.png");  // no window: the shot is skipped
  ASSERT_TRUE(r.ok) << r.message;
  ASSERT_EQ(dumps.size(), 1u);
  const auto j = nlohmann::json::parse(dumps[0]);
  EXPECT_EQ(j["scene"], "Untitled");
  EXPECT_EQ(j["state"], "Loadout");
  ASSERT_EQ(j["texts"].size(), 2u);
  EXPECT_EQ(j["texts"][0]["text"], "Start");
  EXPECT_EQ(j["texts"][0]["rect"], nlohmann::json::parse("[300, 170, 200, 60]"));
  EXPECT_EQ(j["texts"][1]["text"], "Your name");
}
