// The input model across frames: touch phases, pointer and key edges, axes.

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

using namespace engine;

namespace {
TouchPhase PhaseOf(int id) {
  for (int i = 0; i < Input::touchCount(); ++i)
    if (Input::GetTouch(i).fingerId == id) return Input::GetTouch(i).phase;
  ADD_FAILURE() << "no touch " << id;
  return TouchPhase::Canceled;
}
}  // namespace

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
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(30, -10));
  // A second finger joins, the first lifts.
  Input::FeedTouchDown(2, {10, 10});
  Input::FeedTouchUp(1, {140, 90});
  e.Frame(1 / 30.f);
  EXPECT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(PhaseOf(1), TouchPhase::Ended);
  EXPECT_EQ(PhaseOf(2), TouchPhase::Began);
  e.Frame(1 / 30.f);
  EXPECT_EQ(Input::touchCount(), 1);
  // A tap shorter than a frame still shows Began, then Ended.
  Input::FeedTouchDown(3, {5, 5});
  Input::FeedTouchUp(3, {5, 5});
  e.Frame(1 / 30.f);
  EXPECT_EQ(PhaseOf(3), TouchPhase::Began);
  e.Frame(1 / 30.f);
  EXPECT_EQ(PhaseOf(3), TouchPhase::Ended);
  // Focus loss cancels what is held.
  Input::FeedReleaseAll();
  e.Frame(1 / 30.f);
  EXPECT_EQ(PhaseOf(2), TouchPhase::Canceled);
  e.Frame(1 / 30.f);
  EXPECT_EQ(Input::touchCount(), 0);
}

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
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_TRUE(Input::GetMouseButtonUp(1));
}

TEST(Input, HorizontalAxisFromKeysAndDevices) {
  Engine e;
  Input::FeedKey(KeyCode::LeftArrow, true);
  e.Frame(1 / 30.f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1.0f);
  Input::FeedKey(KeyCode::LeftArrow, false);
  Input::FeedAxis("Horizontal", 0.4f);
  e.Frame(1 / 30.f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.4f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Nonexistent"), 0.0f);
}
