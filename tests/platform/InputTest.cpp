// The input model across frames: touch phases, pointer and key edges, axes.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

using namespace engine;

namespace {
// Looks a finger up by its id, since the order of touches in the list is not something a test
// should lean on. A missing finger records a failure without stopping the test, so the Canceled
// returned here cannot make a check pass unnoticed.
TouchPhase PhaseOf(int id) {
  for (int i = 0; i < Input::touchCount(); ++i)
    if (Input::GetTouch(i).fingerId == id) return Input::GetTouch(i).phase;
  ADD_FAILURE() << "no touch " << id;
  return TouchPhase::Canceled;
}
}  // namespace

// One engine runs through the whole life of three fingers, and each block starts from the touches
// the block before left behind. Events are fed first and read after the next Frame, which turns
// them into phases.
TEST(Input, TouchPhasesAcrossFrames) {
  Engine e;
  Input::FeedTouchDown(1, {100, 100});
  e.Frame(1 / 30.f);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(PhaseOf(1), TouchPhase::Began);
  e.Frame(1 / 30.f);
  EXPECT_EQ(PhaseOf(1), TouchPhase::Stationary);
  Input::FeedTouchMove(1, {130, 90});
  e.Frame(1 / 30.f);
  EXPECT_EQ(PhaseOf(1), TouchPhase::Moved);
  // The delta is measured from the last reported position: 130 - 100 = 30 and 90 - 100 = -10.
  // Index 0 will do here because one finger is down.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(30, -10));
  // A second finger joins, the first lifts.
  Input::FeedTouchDown(2, {10, 10});
  Input::FeedTouchUp(1, {140, 90});
  e.Frame(1 / 30.f);
  // A lifted finger stays listed for the frame that reports Ended, so both count here; one frame
  // later only finger 2 is left.
  EXPECT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(PhaseOf(1), TouchPhase::Ended);
  EXPECT_EQ(PhaseOf(2), TouchPhase::Began);
  e.Frame(1 / 30.f);
  EXPECT_EQ(Input::touchCount(), 1);
  // A tap shorter than a frame still shows Began, then Ended.
  Input::FeedTouchDown(3, {5, 5});
  // Down and up arrive before the same Frame. The lift has to wait for the next frame, or a game
  // reading phases once per frame would miss the start of the tap.
  Input::FeedTouchUp(3, {5, 5});
  e.Frame(1 / 30.f);
  EXPECT_EQ(PhaseOf(3), TouchPhase::Began);
  e.Frame(1 / 30.f);
  EXPECT_EQ(PhaseOf(3), TouchPhase::Ended);
  // Focus loss cancels what is held.
  Input::FeedReleaseAll();
  e.Frame(1 / 30.f);
  // Finger 2 has been held since it joined, and finger 3 has already ended, so this is the one
  // touch left to cancel. Like Ended, Canceled is listed for one frame and then dropped.
  EXPECT_EQ(PhaseOf(2), TouchPhase::Canceled);
  e.Frame(1 / 30.f);
  EXPECT_EQ(Input::touchCount(), 0);
}

// The Down and Up queries are true for one frame at the change, while the plain ones follow the
// held state.
TEST(Input, ButtonsAndKeysGoDownAndUpForOneFrame) {
  Engine e;
  Input::FeedMousePosition({10, 20});
  Input::FeedMouseButton(0, true);
  Input::FeedKey(KeyCode::Space, true);
  e.Frame(1 / 30.f);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::anyKeyDown());
  Input::FeedMousePosition({15, 20});
  e.Frame(1 / 30.f);
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetKey(KeyCode::Space));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
  // The mouse went from x = 10 to 15, and the axis reads a tenth of that: 5 * 0.1 = 0.5.
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.5f);
  Input::FeedMouseButton(0, false);
  Input::FeedKey(KeyCode::Space, false);
  e.Frame(1 / 30.f);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  // A click within one frame is seen as down (and held) that frame, then up.
  Input::FeedMouseButton(1, true);
  Input::FeedMouseButton(1, false);
  e.Frame(1 / 30.f);
  // Unlike the short tap of a finger, whose end waits a frame, both edges of a button show in the
  // same frame.
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_TRUE(Input::GetMouseButtonUp(1));
}

TEST(Input, HorizontalAxisFromKeysAndDevices) {
  Engine e;
  Input::FeedKey(KeyCode::LeftArrow, true);
  e.Frame(1 / 30.f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1.0f);
  // The key is let go before the same frame as the device value, so 0.4 is read without a key's
  // full -1 or 1 in play.
  Input::FeedKey(KeyCode::LeftArrow, false);
  Input::FeedAxis("Horizontal", 0.4f);
  e.Frame(1 / 30.f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.4f);
  // An axis name nobody fed reads zero instead of failing.
  EXPECT_FLOAT_EQ(Input::GetAxis("Nonexistent"), 0.0f);
}

TEST(Input, TheLastDevicePressedOrPushedIsTheLastInputKind) {
  auto e = std::make_unique<Engine>();
  struct Step {
    const char* what;
    std::function<void()> feed;
    InputKind expected;
  };
  const Step steps[] = {
      {"a touch", [] { Input::FeedTouchDown(1, {5, 5}); }, InputKind::Touch},
      {"the touch moving and lifting", [] { Input::FeedTouchMove(1, {50, 5}); Input::FeedTouchUp(1, {50, 5}); },
       InputKind::Touch},
      {"an arrow key", [] { Input::FeedKey(KeyCode::LeftArrow, true); }, InputKind::Keyboard},
      {"a gamepad's d-pad", [] { Input::FeedKey(KeyCode::JoystickDpadUp, true); }, InputKind::Gamepad},
      {"the arrow key let go", [] { Input::FeedKey(KeyCode::LeftArrow, false); }, InputKind::Gamepad},
      {"the space bar", [] { Input::FeedKey(KeyCode::Space, true); }, InputKind::Keyboard},
      {"a stick resting near the middle", [] { Input::FeedAxis("Horizontal", 0.2f); }, InputKind::Keyboard},
      {"the stick pushed", [] { Input::FeedAxis("Horizontal", -0.8f); }, InputKind::Gamepad},
      {"a mouse button, acting as a finger",
       [] {
         Input::FeedMouseButton(0, true);
         Input::FeedTouchDown(9, {5, 5}, InputKind::Mouse);
       },
       InputKind::Mouse},
      {"a face button", [] { Input::FeedKey(KeyCode::JoystickButton0, true); }, InputKind::Gamepad},
      {"the mouse let go", [] { Input::FeedMouseButton(0, false); Input::FeedTouchUp(9, {5, 5}); }, InputKind::Gamepad},
      {"a focus loss", [] { Input::FeedReleaseAll(); }, InputKind::Gamepad},
  };
  // Before any input: a touch screen's platform speaks of touches, any other of keys.
  EXPECT_EQ(Input::lastInputKind(), InputKind::Touch);
  Input::SetTouchSupported(false);
  EXPECT_EQ(Input::lastInputKind(), InputKind::Keyboard);
  Input::SetTouchSupported(true);
  for (const Step& s : steps) {
    s.feed();
    e->Frame(1 / 30.f);
    EXPECT_EQ(Input::lastInputKind(), s.expected) << "after " << s.what;
  }
  // A new engine starts from no input again.
  e.reset();
  Engine next;
  EXPECT_EQ(Input::lastInputKind(), InputKind::Touch);
}

TEST(Input, TheFirstMousePositionReportedIsNoMovement) {
  Engine e;
  Input::FeedMousePosition({640, 360});  // where the mouse already was when the window opened
  e.Frame(1 / 30.f);
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
  EXPECT_EQ(Input::GetAxis("Mouse Y"), 0.0f);
  Input::FeedMousePosition({650, 340});
  e.Frame(1 / 30.f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -2.0f);
}
