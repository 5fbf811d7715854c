// The two pointer-driven behaviours: the mover's taps (still before the first, then forward,
// left, forward, in its own frame) and the sword's swings (primary press: overhead; else a
// secondary press: side), by mouse, touch and keys.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "mesh/MoveSword.h"
#include "mesh/PlayerScript.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"

using namespace engine;

namespace {

constexpr float kFrame = 0.05f;

}  // namespace

// Taps on a mover turned a quarter to the right (its forward is the world's +x, its left
// the world's +z): still before the first tap, then forward, left, forward again, at speed.
TEST(PlayerScript, TapsSwitchBetweenForwardAndLeftInItsOwnFrame) {
  Engine e;
  GameObject* go = GameObject::Create("Player");
  go->transform()->setEulerAngles({0, 90, 0});
  auto* p = go->AddComponent<PlayerScript>();
  p->speed = 2;
  for (int i = 0; i < 4; ++i) e.Frame(kFrame);
  EXPECT_EQ(p->dir(), Vector3(0));
  EXPECT_LT(glm::length(go->transform()->position()), 1e-6f) << "no move before the first tap";

  struct Step {
    const char* how;
    Vector3 dir;
    Vector3 worldStep;  // movement per frame after the tap
  };
  const Step steps[] = {
      {"left click", {0, 0, 1}, {0.1f, 0, 0}},
      {"finger", {-1, 0, 0}, {0, 0, 0.1f}},
      {"space", {0, 0, 1}, {0.1f, 0, 0}},
      {"gamepad A", {-1, 0, 0}, {0, 0, 0.1f}},
  };
  int finger = 3;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.how);
    const std::string how = s.how;
    if (how == "left click") Input::FeedMouseButton(0, true);
    if (how == "finger") Input::FeedTouchDown(finger, {10, 10});
    if (how == "space") Input::FeedKey(KeyCode::Space, true);
    if (how == "gamepad A") Input::FeedKey(KeyCode::JoystickButton0, true);
    e.Frame(kFrame);
    Input::FeedMouseButton(0, false);
    Input::FeedTouchUp(finger, {10, 10});
    Input::FeedKey(KeyCode::Space, false);
    Input::FeedKey(KeyCode::JoystickButton0, false);
    EXPECT_EQ(p->dir(), s.dir);
    const Vector3 before = go->transform()->position();
    e.Frame(kFrame);
    const Vector3 moved = go->transform()->position() - before;
    EXPECT_LT(glm::length(moved - s.worldStep), 1e-5f) << moved.x << ", " << moved.y << ", " << moved.z;
  }
}

// The sword fires its triggers on the animator of its own object; a controller with the two
// triggers and a state for each shows which fired.
TEST(MoveSword, PrimaryPressSwingsOverheadElseSecondaryPressSwingsSideways) {
  auto controller = std::make_shared<AnimatorController>("Sword");
  controller->AddTrigger(MoveSword::kOverheadSwing);
  controller->AddTrigger(MoveSword::kSideSwing);
  controller->AddState("Idle");
  AnimatorState* overhead = controller->AddState("Overhead");
  AnimatorState* side = controller->AddState("Side");
  controller->AddAnyStateTransition(overhead)->AddCondition(AnimatorConditionMode::If, 0, MoveSword::kOverheadSwing);
  controller->AddAnyStateTransition(side)->AddCondition(AnimatorConditionMode::If, 0, MoveSword::kSideSwing);

  struct Case {
    const char* press;
    const char* state;
  };
  const Case cases[] = {
      {"nothing", "Idle"},       {"left button", "Overhead"}, {"right button", "Side"},
      {"both buttons", "Overhead"}, {"one finger", "Overhead"}, {"second finger", "Side"},
      {"space", "Overhead"},     {"x key", "Side"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.press);
    Engine e;
    GameObject* go = GameObject::Create("Sword");
    Animator* animator = go->AddComponent<Animator>();
    animator->setController(controller);
    go->AddComponent<MoveSword>();
    e.Frame(kFrame);
    const std::string press = c.press;
    if (press == "second finger") {
      Input::FeedTouchDown(1, {5, 5});
      e.Frame(kFrame);
      ASSERT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Overhead"));
      animator->Play("Idle");
      e.Frame(kFrame);
      Input::FeedTouchDown(2, {50, 5});
    }
    if (press == "left button" || press == "both buttons") Input::FeedMouseButton(0, true);
    if (press == "right button" || press == "both buttons") Input::FeedMouseButton(1, true);
    if (press == "one finger") Input::FeedTouchDown(1, {5, 5});
    if (press == "space") Input::FeedKey(KeyCode::Space, true);
    if (press == "x key") Input::FeedKey(KeyCode::X, true);
    e.Frame(kFrame);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName(c.state));
  }
}
