// The controller headless, frame by frame, in the real runner scene: swipe detection, lanes,
// jumps and slides in track distance, the tutorial's gates (for swipes and keys alike), keys,
// gamepad and stick, and the blob shadow.

#include <cmath>
#include <string>
#include <vector>

#include "character/CharacterCollider.h"
#include "character/CharacterInputController.h"
#include "flow/GameManager.h"
#include "flow/GameState.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerMask.h"
#include "support/RunnerFixture.h"
#include "track/Obstacle.h"
#include "track/TrackManager.h"

using namespace runner_test;
using engine::Input;
using engine::KeyCode;

namespace {

// Feeds raw touches, keys and axis values into Input, or calls Jump, Slide and ChangeLane
// directly, then steps frames and compares lane, jump and slide state and the body's position with
// what is expected. Lanes count from 0 to 2 and a run begins in lane 1. Input keeps what it was
// fed until told otherwise, so a test that goes on to another move first lifts the finger or key
// or centres the axis, and usually waits until the last jump or slide is over. Lengths are checked
// in track distance rather than in time.
class ControllerTest : public RunnerFixture {
 protected:
  // Called from the test body instead of SetUp, so that ControllerSpeedTest can set beforeEnable
  // before Build, and the test of moves before the start can stop short of the running track.
  void Start() {
    Build(true);
    RunUntilMoving();
  }
  // Fingers down at the centre, then moved by `delta` (no release).
  void TouchAndMove(Vector2 delta) {
    // The frame between touch and move lets the controller see the finger at the centre first;
    // delta is then measured from there.
    Input::FeedTouchDown(0, ScreenCentre());
    Frame();
    Input::FeedTouchMove(0, ScreenCentre() + delta);
    Frame();
  }
  // The frame after the lift lets the controller see the touch end before a later one reuses
  // finger 0.
  void Release() {
    Input::FeedTouchUp(0, ScreenCentre());
    Frame();
  }
  // The limit of 200 stops a move that never ends from hanging the test. A failed ASSERT leaves
  // only this helper; the calling test runs on, already marked as failed.
  void WaitUntilGrounded() {
    ASSERT_TRUE(RunUntil([&] { return !controller->isJumping() && !controller->isSliding(); }, 200));
  }
};

TEST_F(ControllerTest, ASwipeOfExactlyTheThresholdWaitsAndTheNextFramePastItFires) {
  Start();
  // The screen is 1000 px wide, so 10 px sits exactly on the threshold and must not count. The
  // next move to 11 px is 0.011 from the first touch but only 0.001 from the last frame, so it
  // fires only if the distance is taken from where the touch began.
  TouchAndMove({10, 0});  // 0.01 screen widths
  EXPECT_EQ(controller->currentLane(), 1);
  Input::FeedTouchMove(0, ScreenCentre() + Vector2(11, 0));
  Frame();
  EXPECT_EQ(controller->currentLane(), 2);
  // One touch makes one gesture: moving on changes nothing more.
  Input::FeedTouchMove(0, ScreenCentre() + Vector2(-400, 0));
  // The finger is now 400 px left of its start; a gesture still open would bring the lane back to
  // 1.
  Frame();
  EXPECT_EQ(controller->currentLane(), 2);
  Release();
}

TEST_F(ControllerTest, TheVerticalDistanceIsMeasuredInScreenWidthsToo) {
  Start();
  // 12 px up is 0.012 of the width (only 0.0075 of the height): a jump.
  TouchAndMove({0, 12});
  EXPECT_TRUE(controller->isJumping());
  Release();
}

TEST_F(ControllerTest, DiagonalTiesAreHorizontalAndSteeperMovesVertical) {
  struct Case {
    Vector2 delta;
    int lane;
    bool jumping, sliding;
  };
  // Equal parts count as horizontal and the sign of x picks the side: {30, 30} ends in lane 2,
  // {-30, 30} in lane 0. With {29, 30} the vertical part is larger, so the lane stays 1 and the
  // body jumps.
  const Case cases[] = {
      {{30, 30}, 2, false, false},   {{-30, 30}, 0, false, false}, {{30, -30}, 2, false, false},
      {{-30, -30}, 0, false, false}, {{29, 30}, 1, true, false},   {{29, -30}, 1, false, true},
  };
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "delta " << c.delta.x << "," << c.delta.y);
    TouchAndMove(c.delta);
    EXPECT_EQ(controller->currentLane(), c.lane);
    EXPECT_EQ(controller->isJumping(), c.jumping);
    EXPECT_EQ(controller->isSliding(), c.sliding);
    Release();
    WaitUntilGrounded();
    // ChangeLane takes a step, not a target: from lane 2 this is 1 - 2 = -1, from lane 0 it is +1.
    // Each case expects to begin in lane 1.
    if (controller->currentLane() != 1) controller->ChangeLane(1 - controller->currentLane());
  }
}

TEST_F(ControllerTest, TwoFingersMakeNoGestureAndRecordNoStart) {
  Start();
  Input::FeedTouchDown(0, ScreenCentre());
  // Both fingers land before the same frame, so no frame sees finger 0 alone at its start.
  Input::FeedTouchDown(1, ScreenCentre() + Vector2(0, 300));
  Frame();
  Input::FeedTouchMove(0, ScreenCentre() + Vector2(-200, 0));
  Frame();
  EXPECT_EQ(controller->currentLane(), 1);
  // The second finger leaves; the first one's start was never recorded, so moving it on
  // still makes no gesture.
  Input::FeedTouchUp(1, ScreenCentre() + Vector2(0, 300));
  Frame();
  Frame();
  // The finger was last at -200, so this is 400 px of travel. A start taken late, when the second
  // finger left, would turn it into a swipe.
  Input::FeedTouchMove(0, ScreenCentre() + Vector2(200, 0));
  Frame();
  Input::FeedTouchMove(0, ScreenCentre() + Vector2(0, 400));
  Frame();
  EXPECT_EQ(controller->currentLane(), 1);
  EXPECT_FALSE(controller->isJumping());
  Release();
}

TEST_F(ControllerTest, LanesStopAtTheEdgesAndTheBodyGlidesToTheLane) {
  Start();
  SwipeLeft();
  EXPECT_EQ(controller->currentLane(), 0);
  // Left again in lane 0: no change, and the gesture is spent (a move back in the same touch
  // does nothing).
  TouchAndMove({-150, 0});
  EXPECT_EQ(controller->currentLane(), 0);
  Input::FeedTouchMove(0, ScreenCentre() + Vector2(300, 0));
  Frame();
  EXPECT_EQ(controller->currentLane(), 0);
  Release();
  // The lane number changes at once while the body glides after it; ten frames are enough for it
  // to arrive.
  Frames(10);
  EXPECT_NEAR(body->transform()->localPosition().x, -RunnerScene::kLaneOffset, 1e-4f);

  SwipeRight();
  SwipeRight();
  // From lane 0 the second swipe already reaches lane 2, so this third one has to be swallowed at
  // the edge.
  SwipeRight();
  EXPECT_EQ(controller->currentLane(), 2);
  Frames(10);
  EXPECT_NEAR(body->transform()->localPosition().x, RunnerScene::kLaneOffset, 1e-4f);
}

TEST_F(ControllerTest, TheBodyMovesAtMostLaneChangeSpeedPerSecond) {
  Start();
  // Slow enough that one frame cannot reach the next lane, so the body, starting at x 0, moves by
  // exactly speed times frame time.
  controller->laneChangeSpeed = 3.0f;
  controller->ChangeLane(1);
  Frame();
  EXPECT_NEAR(body->transform()->localPosition().x, 3.0f * kFrame, 1e-4f);
}

TEST_F(ControllerTest, MovesWaitForTheRunToStart) {
  Build(true);
  // Swipes sent before loading is done would prove little, so the test first waits for the
  // countdown, with the track loaded and time still left.
  ASSERT_TRUE(RunUntil([&] { return track->isLoaded() && track->timeToStart() > 0.0f; }, 50));
  SwipeLeft();
  SwipeUp();
  EXPECT_EQ(controller->currentLane(), 1);
  EXPECT_FALSE(controller->isJumping());
}

// A run torn down in the middle of something (the tutorial's last lesson left sliding, a
// run quit in a jump, a finger still on the glass, a fast run) leaves none of it to the next
// run in the same scene: that run starts as a run in a new scene would, so a replay of it
// (played in a new scene) is the same run.
enum class LeftOver { Slide, Jump, FingerDown, Pace };

class NextRunTest : public ControllerTest, public testing::WithParamInterface<LeftOver> {};

TEST_P(NextRunTest, TheNextRunStartsAsInANewScene) {
  Start();
  const engine::BoxCollider* box = body->collider();
  ASSERT_NE(box, nullptr);
  const Vector3 standing = box->size(), centre = box->center();
  switch (GetParam()) {
    case LeftOver::Slide:
      Press(KeyCode::DownArrow);
      ASSERT_TRUE(controller->isSliding());
      break;
    case LeftOver::Jump:
      Press(KeyCode::UpArrow);
      ASSERT_TRUE(controller->isJumping());
      break;
    case LeftOver::FingerDown:
      Input::FeedTouchDown(0, ScreenCentre());
      Frame();
      break;
    case LeftOver::Pace:
      ASSERT_TRUE(RunUntil([&] { return track->multiplier() > 1; }, 900));
      break;
  }
  game->QuitToLoadout();
  Frame();
  manager->SwitchState("Game");
  ASSERT_TRUE(RunUntil([&] { return track->isLoaded() && track->timeToStart() > 0.0f; }, 60));
  // The countdown of the next run: nothing under way, the box standing, no pace yet.
  EXPECT_FALSE(controller->isSliding());
  EXPECT_FALSE(controller->isJumping());
  EXPECT_EQ(box->size(), standing);
  EXPECT_EQ(box->center(), centre);
  EXPECT_EQ(track->multiplier(), 1);
  EXPECT_EQ(track->speed(), 0.0f);
  RunUntilMoving();
  // The finger left on the glass began no gesture of this run.
  Input::FeedTouchMove(0, ScreenCentre() + Vector2(200, 0));
  Frame();
  EXPECT_EQ(controller->currentLane(), 1);
  Input::FeedTouchUp(0, ScreenCentre() + Vector2(200, 0));
  Frame();
  // Moves act at once, and a slide lasts its own length.
  Press(KeyCode::DownArrow);
  EXPECT_TRUE(controller->isSliding());
  const float start = track->worldDistance();
  ASSERT_TRUE(RunUntil([&] { return !controller->isSliding(); }, 120));
  EXPECT_NEAR(track->worldDistance() - start, controller->slideLength * (1.0f + track->speedRatio()), 0.5f);
  EXPECT_EQ(box->size(), standing);
}

INSTANTIATE_TEST_SUITE_P(LeftOvers, NextRunTest,
                         testing::Values(LeftOver::Slide, LeftOver::Jump, LeftOver::FingerDown, LeftOver::Pace),
                         [](const testing::TestParamInfo<LeftOver>& i) {
                           switch (i.param) {
                             case LeftOver::Slide: return "Slide";
                             case LeftOver::Jump: return "Jump";
                             case LeftOver::FingerDown: return "FingerDown";
                             case LeftOver::Pace: return "Pace";
                           }
                           return "";
                         });

// Jumps and slides at the lowest speed (the ramp made negligible) and at the top speed.
class ControllerSpeedTest : public ControllerTest, public testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    ControllerTest::SetUp();
    const bool top = GetParam();
    // Stored here and run later, when Start calls Build. SetUp has returned by then, so top must
    // be captured by value.
    beforeEnable = [this, top] {
      parts.track->minSpeed = 6.0f;
      // What matters is where the speed lies in its range. A range 0.001 wide is filled within
      // three frames and gives a ratio of 1, while one reaching up to 1e7 keeps the ratio near 0.
      parts.track->maxSpeed = top ? 6.001f : 1e7f;
      parts.controller->laneChangeSpeed = 1000.0f;  // the body follows its target exactly
    };
  }
  // Jump and slide lengths grow by 1 + speedRatio, which is 1 at the lowest speed and 2 at the
  // top.
  float Factor() const { return GetParam() ? 2.0f : 1.0f; }
};

TEST_P(ControllerSpeedTest, AJumpCoversItsLengthAndPeaksHalfWay) {
  Start();
  Frames(3);
  ASSERT_NEAR(track->speedRatio(), GetParam() ? 1.0f : 0.0f, 1e-3f);
  // Short frames keep the sampling error small: at speed 6 one step is 6 / 240 = 0.025 units, so
  // the tolerance of two steps is 0.05.
  const float dt = 1.0f / 240.0f;
  const float step = track->speed() * dt;
  const float start = track->worldDistance();
  controller->Jump();
  ASSERT_TRUE(controller->isJumping());
  float peak = 0, peakAt = 0, end = 0;
  for (int i = 0; i < 2000 && controller->isJumping(); ++i) {
    Frame(dt);
    // Read after each frame, including the one that ends the jump, so the measured length can
    // overshoot by part of a step.
    end = track->worldDistance();
    const float y = body->transform()->localPosition().y;
    if (y > peak) {
      peak = y;
      peakAt = end - start;
    }
  }
  ASSERT_FALSE(controller->isJumping());
  const float length = controller->jumpLength * Factor();
  EXPECT_NEAR(end - start, length, 2 * step);
  EXPECT_NEAR(peak, controller->jumpHeight, 0.01f);
  EXPECT_NEAR(peakAt, length / 2, 2 * step);
}

TEST_P(ControllerSpeedTest, ASlideCoversItsLengthWithTheLowBox) {
  Start();
  Frames(3);
  const float dt = 1.0f / 240.0f;
  const float step = track->speed() * dt;
  const float start = track->worldDistance();
  // Read before Slide, which halves the box at once, without waiting for a frame.
  const float standing = body->collider()->size().y;
  controller->Slide();
  ASSERT_TRUE(controller->isSliding());
  EXPECT_FLOAT_EQ(body->collider()->size().y, standing * 0.5f);
  float end = start;
  for (int i = 0; i < 2000 && controller->isSliding(); ++i) {
    Frame(dt);
    end = track->worldDistance();
  }
  EXPECT_NEAR(end - start, controller->slideLength * Factor(), 2 * step);
  EXPECT_FLOAT_EQ(body->collider()->size().y, standing);
}

INSTANTIATE_TEST_SUITE_P(BothSpeedEnds, ControllerSpeedTest, testing::Values(false, true),
                         [](const auto& info) { return info.param ? "TopSpeed" : "LowestSpeed"; });

TEST_F(ControllerTest, JumpAndSlideExcludeEachOtherAndDoNotRestart) {
  Start();
  const engine::Vector3 standSize = body->collider()->size();
  const engine::Vector3 standCentre = body->collider()->center();
  controller->Slide();
  Frames(2);
  controller->Slide();  // already sliding: nothing
  EXPECT_TRUE(controller->isSliding());
  controller->Jump();  // ends the slide first
  EXPECT_TRUE(controller->isJumping());
  EXPECT_FALSE(controller->isSliding());
  // Size and centre must both come back, or the jumping body would keep part of the slide's low
  // box.
  EXPECT_EQ(body->collider()->size(), standSize);
  EXPECT_EQ(body->collider()->center(), standCentre);

  // A second Jump mid-air does not restart the jump: it lands on time.
  Frames(5);
  controller->Jump();
  const float dt = kFrame;
  int frames = 0;
  while (controller->isJumping() && frames < 200) {
    Frame(dt);
    ++frames;
  }
  // The jump's track length divided by the distance covered per frame. Five frames passed before
  // the second Jump, so a jump of N frames that lands on time gives frames + 5 of about N. A
  // restarted one would give about N + 5, over the limit of N + 2.
  const float jumpFrames = controller->jumpLength * (1 + track->speedRatio()) / (track->speed() * dt);
  EXPECT_LE(frames + 5, static_cast<int>(jumpFrames) + 2);
}

TEST_F(ControllerTest, AJumpEndsInTheFirstUnpausedFrameOnceTheTrackStops) {
  Start();
  controller->Jump();
  Frames(4);
  ASSERT_TRUE(controller->isJumping());
  engine::AudioListener::setPause(true);
  // No frame runs between the pause and the stop, so the controller first meets the stopped track
  // while paused.
  track->StopMove();
  Frames(3);
  EXPECT_TRUE(controller->isJumping());  // paused: the jump holds
  engine::AudioListener::setPause(false);
  Frame();
  EXPECT_FALSE(controller->isJumping());
  // The jump flag can clear while the body is still in the air, so it gets time to come down.
  Frames(20);
  EXPECT_NEAR(body->transform()->localPosition().y, 0.0f, 1e-4f);
}

TEST_F(ControllerTest, TheTutorialAllowsMovesUpToItsLevelForSwipesAndKeys) {
  // In this table a move passes when the level is at least the one asked for, and waiting is true
  // when the two differ, even if the move passed. Left asks for 0, so at level 1 it changes lane
  // and still sets the flag. Down at level 1 fails the question for 2, passes the one for 1 and
  // jumps.
  struct Case {
    int level;
    const char* move;
    int lane;
    bool jumping, sliding, waiting;
  };
  // Every vertical move asks for level 2 and then (unless it slid) level 1; the waiting flag
  // keeps the last answer.
  const Case cases[] = {
      {0, "left", 0, false, false, false}, {0, "up", 1, false, false, true},
      {0, "down", 1, false, false, true},  {1, "left", 0, false, false, true},
      {1, "up", 1, true, false, false},    {1, "down", 1, true, false, false},
      {2, "down", 1, false, true, false},  {2, "up", 1, true, false, true},
  };
  Start();
  track->setIsTutorial(true);
  for (bool keys : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << (keys ? "key " : "swipe ") << c.move << " at level " << c.level);
      controller->currentTutorialLevel = c.level;
      const std::string m = c.move;
      if (keys)
        Press(m == "left" ? KeyCode::LeftArrow : m == "up" ? KeyCode::UpArrow : KeyCode::DownArrow);
      else if (m == "left")
        SwipeLeft();
      else if (m == "up")
        SwipeUp();
      else
        SwipeDown();
      EXPECT_EQ(controller->currentLane(), c.lane);
      EXPECT_EQ(controller->isJumping(), c.jumping);
      EXPECT_EQ(controller->isSliding(), c.sliding);
      EXPECT_EQ(controller->tutorialWaitingForValidation, c.waiting);
      WaitUntilGrounded();
      // Only left changes the lane here, to 0, so one step right restores lane 1.
      if (controller->currentLane() != 1) controller->ChangeLane(1);
    }
  }
}

TEST_F(ControllerTest, KeysAndGamepadButtonsGiveTheGestureCommands) {
  Start();
  for (KeyCode k : {KeyCode::LeftArrow, KeyCode::A, KeyCode::JoystickDpadLeft}) {
    Press(k);
    EXPECT_EQ(controller->currentLane(), 0) << static_cast<int>(k);
    // Each left key is undone by the right key of its own set, so every round begins in lane 1.
    Press(k == KeyCode::A ? KeyCode::D : k == KeyCode::LeftArrow ? KeyCode::RightArrow : KeyCode::JoystickDpadRight);
    EXPECT_EQ(controller->currentLane(), 1) << static_cast<int>(k);
  }
  for (KeyCode k : {KeyCode::UpArrow, KeyCode::W, KeyCode::Space, KeyCode::JoystickDpadUp,
                    KeyCode::JoystickButton0, KeyCode::JoystickButton3}) {
    Press(k);
    EXPECT_TRUE(controller->isJumping()) << static_cast<int>(k);
    // Without the wait isJumping would still be true from this key, and a dead key after it would
    // pass unnoticed.
    WaitUntilGrounded();
  }
  for (KeyCode k : {KeyCode::DownArrow, KeyCode::S, KeyCode::JoystickDpadDown,
                    KeyCode::JoystickButton1, KeyCode::JoystickButton2}) {
    Press(k);
    EXPECT_TRUE(controller->isSliding()) << static_cast<int>(k);
    WaitUntilGrounded();
  }
}

TEST_F(ControllerTest, AHeldKeyActsOnceAndTheStickFiresOncePerPush) {
  Start();
  // Leaves room for two steps left: if the held key repeated, or its axis counted as a second
  // push, the lane would end at 0 instead of 1.
  controller->ChangeLane(1);  // lane 2
  Input::FeedKey(KeyCode::A, true);
  Frames(5);  // the key also holds the "Horizontal" axis at -1
  Input::FeedKey(KeyCode::A, false);
  Frames(2);
  EXPECT_EQ(controller->currentLane(), 1);

  // The d-pad also drives the axes (as the window backend feeds it): still one move.
  Input::FeedKey(KeyCode::JoystickDpadLeft, true);
  Input::FeedAxis("Horizontal", -1.0f);
  Frames(3);
  Input::FeedKey(KeyCode::JoystickDpadLeft, false);
  Input::FeedAxis("Horizontal", 0.0f);
  Frames(2);
  EXPECT_EQ(controller->currentLane(), 0);
  controller->ChangeLane(1);

  Input::FeedAxis("Horizontal", -0.8f);
  Frames(5);
  EXPECT_EQ(controller->currentLane(), 0);
  Input::FeedAxis("Horizontal", 0.4f);  // not back past 0.3: not re-armed
  Frames(2);
  // The axis went from -0.8 to 0.4 without resting near the middle. Had the change of side
  // re-armed it, this push would lead to lane 1.
  Input::FeedAxis("Horizontal", 0.9f);
  Frames(2);
  EXPECT_EQ(controller->currentLane(), 0);
  Input::FeedAxis("Horizontal", 0.0f);
  Frames(2);
  Input::FeedAxis("Horizontal", 0.9f);
  Frames(2);
  EXPECT_EQ(controller->currentLane(), 1);
  Input::FeedAxis("Horizontal", 0.0f);

  Input::FeedAxis("Vertical", 0.9f);
  Frame();
  EXPECT_TRUE(controller->isJumping());
  // Centred before the wait, so the stick is armed again when it is pushed down for the slide.
  Input::FeedAxis("Vertical", 0.0f);
  WaitUntilGrounded();
  Input::FeedAxis("Vertical", -0.9f);
  Frame();
  EXPECT_TRUE(controller->isSliding());
  Input::FeedAxis("Vertical", 0.0f);
}

TEST_F(ControllerTest, TheShadowLiesOnTheObstacleLayerGroundOrAtGroundLevel) {
  Start();
  Frame();
  engine::Vector3 bodyPos = body->transform()->position();
  engine::Vector3 shadow = controller->blobShadow->transform()->position();
  EXPECT_NEAR(shadow.y, CharacterInputController::k_ShadowGroundOffset, 1e-5f);
  EXPECT_NEAR(shadow.x, bodyPos.x, 1e-4f);

  // A sunken road on the "Obstacle" layer under the whole run (its top 0.4 below zero, so the
  // body never touches it).
  GameObject* ground = GameObject::Create("Ground");
  ground->setLayer(engine::LayerMask::NameToLayer("Obstacle"));
  // The box is 1 high around y -0.9, so its top is at -0.4. It is 400 long and centred 100 ahead,
  // reaching from 100 behind the body to 300 in front.
  ground->transform()->setPosition({0, -0.9f, BodyZ() + 100});
  ground->AddComponent<engine::BoxCollider>(Vector3(0), Vector3(10, 1, 400));
  // Changing lane and jumping together separates the two rules: the shadow must follow the body in
  // x and z while its height stays that of the road.
  controller->ChangeLane(-1);
  controller->Jump();
  Frames(5);
  bodyPos = body->transform()->position();
  shadow = controller->blobShadow->transform()->position();
  EXPECT_GT(bodyPos.y, 0.3f);
  EXPECT_NEAR(shadow.y, -0.4f + CharacterInputController::k_ShadowGroundOffset, 1e-4f);
  EXPECT_NEAR(shadow.x, bodyPos.x, 1e-4f);
  EXPECT_NEAR(shadow.z, bodyPos.z, 1e-4f);
  // Full lives show that the road, although on the obstacle layer, never counted as a hit.
  EXPECT_EQ(controller->currentLife(), 3);
}

}  // namespace
