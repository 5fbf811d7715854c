// Input as a stream of events (what a recorder hears, what a replay puts back, what a
// diversion keeps from the game) and the frame hooks that drive the clock from a recording.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameHook.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSystem.h"

using namespace engine;

namespace {

// Keeps the events it hears, with their texts.
struct Heard : Input::Listener {
  std::vector<InputEvent> events;
  std::vector<std::string> texts;
  void OnInputEvent(const InputEvent& e) override {
    events.push_back(e);
    texts.emplace_back(e.text);
  }
};

class Moments : public Behaviour {
  ENGINE_COMPONENT(Moments)
 public:
  int updates = 0;
  std::vector<std::string> heard;
  void Update() override { ++updates; }
  void OnApplicationFocus(bool f) override { heard.push_back(f ? "focus" : "blur"); }
  void OnApplicationPause(bool p) override { heard.push_back(p ? "pause" : "resume"); }
};

// What the game sees in a frame, in one string.
std::string View() {
  std::string v;
  for (int i = 0; i < Input::touchCount(); ++i) {
    const Touch& t = Input::GetTouch(i);
    v += "t" + std::to_string(t.fingerId) + ":" + std::to_string(static_cast<int>(t.phase)) + "@" +
         std::to_string(t.position.x) + "," + std::to_string(t.position.y) + "d" + std::to_string(t.deltaPosition.x) +
         " ";
  }
  v += "m" + std::to_string(Input::mousePosition().x) + " mx" + std::to_string(Input::GetAxis("Mouse X"));
  v += Input::GetMouseButtonDown(0) ? " down" : "";
  v += Input::GetMouseButtonUp(0) ? " up" : "";
  v += Input::GetKey(KeyCode::A) ? " A" : "";
  v += Input::GetKeyDown(KeyCode::A) ? " A+" : "";
  v += Input::GetKeyUp(KeyCode::A) ? " A-" : "";
  v += " h" + std::to_string(Input::GetAxis("Horizontal"));
  v += " '" + Input::inputString() + "'";
  v += " k" + std::to_string(static_cast<int>(Input::lastInputKind()));
  return v;
}

// Frames of input, each fed before its frame.
using Script = std::vector<std::function<void()>>;

}  // namespace

TEST(InputEvents, TheTapHearsEveryFeedAndADiversionKeepsItFromTheGame) {
  Engine e;
  GameObject* obj = GameObject::Create("m");
  Moments* m = obj->AddComponent<Moments>();
  Heard tap, diverted;
  Input::SetTap(&tap);

  Input::FeedTouchDown(3, {10, 20}, InputKind::Mouse);
  Input::FeedKey(KeyCode::A, true);
  Input::FeedText("é");
  Input::FeedAxis("Horizontal", -0.75f);
  e.SendApplicationFocus(false);
  ASSERT_EQ(tap.events.size(), 5u);
  EXPECT_EQ(tap.events[0].kind, InputEvent::Kind::TouchDown);
  EXPECT_EQ(tap.events[0].code, 3);
  EXPECT_EQ(tap.events[0].source, InputKind::Mouse);
  EXPECT_EQ(tap.events[1].code, static_cast<int>(KeyCode::A));
  EXPECT_TRUE(tap.events[1].down);
  EXPECT_EQ(tap.texts[2], "é");
  EXPECT_EQ(tap.texts[3], "Horizontal");
  EXPECT_EQ(tap.events[3].value.x, -0.75f);
  EXPECT_EQ(tap.events[4].kind, InputEvent::Kind::ApplicationFocus);
  EXPECT_EQ(m->heard, std::vector<std::string>{"blur"});
  e.Frame(1 / 30.f);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));

  // Diverted: the game sees none of it (nor the focus), the tap hears nothing fed.
  Input::SetDiversion(&diverted);
  tap.events.clear();
  Input::FeedKey(KeyCode::A, false);
  Input::FeedTouchUp(3, {10, 20});
  e.SendApplicationFocus(true);
  e.Frame(1 / 30.f);
  EXPECT_TRUE(Input::GetKey(KeyCode::A));
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(m->heard, std::vector<std::string>{"blur"});
  EXPECT_EQ(diverted.events.size(), 3u);
  EXPECT_TRUE(tap.events.empty());

  // Applied events pass the diversion, and the tap hears them.
  Input::Apply(InputEvent::Key(KeyCode::A, false));
  Input::Apply(InputEvent::ApplicationFocus(true));
  e.Frame(1 / 30.f);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
  EXPECT_EQ(m->heard, (std::vector<std::string>{"blur", "focus"}));
  EXPECT_EQ(tap.events.size(), 2u);
}

// The property a replay rests on: a snapshot taken between two frames, then the events fed
// after it, give the same view frame by frame in another engine as in the first.
TEST(InputEvents, ASnapshotAndTheEventsAfterItPlayTheSameFramesAgain) {
  struct Case {
    const char* name;
    Script before;  // frames fed before the snapshot (in the first engine only)
    Script after;   // frames fed after it (recorded, then applied in the second)
  };
  const std::vector<Case> cases = {
      {"a tap shorter than a frame, cut by the snapshot",
       {[] { Input::FeedTouchDown(1, {5, 5}); }, [] { Input::FeedTouchDown(2, {50, 50}); Input::FeedTouchUp(2, {50, 50}); }},
       {[] {}, [] { Input::FeedTouchMove(1, {9, 7}); }, [] { Input::FeedTouchUp(1, {9, 7}); }, [] {}}},
      {"the mouse's first position, then moves and a click",
       {[] {}, [] { Input::FeedMousePosition({100, 100}); }},
       {[] { Input::FeedMousePosition({140, 100}); Input::FeedMouseButton(0, true); },
        [] { Input::FeedMouseButton(0, false); }, [] { Input::FeedMousePosition({150, 90}); }}},
      {"a key held across the snapshot, typed text and a stick",
       {[] { Input::FeedKey(KeyCode::A, true); Input::FeedText("a"); }, [] { Input::FeedAxis("Horizontal", 0.9f); }},
       {[] { Input::FeedText("bc"); }, [] { Input::FeedKey(KeyCode::A, false); Input::FeedAxis("Horizontal", 0); },
        [] { Input::FeedReleaseAll(); }}},
      {"fed between the last frame and the snapshot",
       {[] {}, [] { Input::FeedKey(KeyCode::A, true); Input::FeedTouchDown(4, {1, 2}); }},
       {[] {}, [] { Input::FeedTouchCancel(4); }, [] {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputSnapshot snap;
    Heard recorded;
    std::vector<size_t> perFrame;  // events recorded before each frame
    std::vector<std::string> first;
    {
      Engine a;
      Input::SetTouchSupported(false);
      for (size_t i = 0; i < c.before.size(); ++i) {
        if (i) a.Frame(1 / 30.f);
        c.before[i]();
      }
      // The last frame's feeds above are between frames: they belong to the snapshot.
      Input::TakeSnapshot(snap);
      Input::SetTap(&recorded);
      for (const auto& feed : c.after) {
        feed();
        perFrame.push_back(recorded.events.size());
        a.Frame(1 / 30.f);
        first.push_back(View());
      }
    }
    std::vector<std::string> second;
    {
      Engine b;
      Input::FeedMousePosition({999, 999});  // whatever came before is replaced
      Input::FeedKey(KeyCode::B, true);
      b.Frame(1 / 30.f);
      Input::RestoreSnapshot(snap);
      size_t next = 0;
      for (size_t f = 0; f < perFrame.size(); ++f) {
        for (; next < perFrame[f]; ++next) {
          InputEvent ev = recorded.events[next];
          ev.text = recorded.texts[next];
          Input::Apply(ev);
        }
        b.Frame(1 / 30.f);
        second.push_back(View());
      }
    }
    EXPECT_EQ(first, second);
  }
}

namespace {

class ScriptedHook : public FrameHook {
 public:
  std::vector<float> answers;  // in order; negative holds
  std::vector<float> asked;
  float FrameStart(float dt) override {
    asked.push_back(dt);
    const float a = answers.empty() ? dt : answers.front();
    if (!answers.empty()) answers.erase(answers.begin());
    return a;
  }
};

class CountRender : public EngineSystem {
 public:
  int renders = 0;
  void Render() override { ++renders; }
};

}  // namespace

TEST(InputEvents, FrameHooksSetTheFrameTimeOrHoldTheGame) {
  Engine e;
  Moments* m = GameObject::Create("m")->AddComponent<Moments>();
  CountRender& render = e.System<CountRender>();
  ScriptedHook first, second;
  e.AddFrameHook(&first);
  e.AddFrameHook(&second);
  e.AddFrameHook(&first);  // once only

  e.Frame(1 / 30.f);  // Start runs
  first.answers = {0.25f, -1.0f, 0.01f};
  e.Frame(1 / 30.f);
  EXPECT_EQ(second.asked, (std::vector<float>{1 / 30.f, 0.25f}));
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.25f);
  const double time = Time::time();
  const int32_t frames = Time::frameCount();
  const int updates = m->updates;
  const int renders = render.renders;

  // Held: the next hook is not asked; no clock, no input frame, no Update; the screen is
  // drawn again.
  Input::FeedKey(KeyCode::A, true);
  e.Frame(1 / 30.f);
  EXPECT_EQ(e.heldFrames(), 1);
  EXPECT_EQ(second.asked.size(), 2u);
  EXPECT_EQ(Time::time(), time);
  EXPECT_EQ(Time::frameCount(), frames);
  EXPECT_EQ(m->updates, updates);
  EXPECT_EQ(render.renders, renders + 1);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::A)) << "the key waits for the next frame that runs";

  e.Frame(1 / 30.f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.01f);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
  EXPECT_EQ(m->updates, updates + 1);

  e.RemoveFrameHook(&first);
  e.RemoveFrameHook(&first);
  e.Frame(0.05f);
  EXPECT_FLOAT_EQ(second.asked.back(), 0.05f);
  e.RemoveFrameHook(&second);
}
