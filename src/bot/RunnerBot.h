#pragma once
// The autopilot: plays a run the way a person does, through the touch screen. It keeps one
// finger resting on the screen and, each frame, looks at the track ahead (TrackAhead: the
// obstacle volumes by lane, height and distance, the pickups), tries the moves it could make
// over the next moments, and swipes the first move of the best plan: changing lanes, jumping
// and sliding to get past what it cannot avoid, following fishbone lines and taking
// power-ups. It taps the run screen's held power-up control when it carries one it wants,
// and answers the tutorial's prompts (and taps its closing button) when a tutorial runs.
//
// Planning: from the character's state as the controller keeps it (lane, body offset, jump
// and slide progress, speed), every plan of at most two moves (each at one of a set of
// moments, at least two frames apart, which is as fast as one finger can swipe) is played
// forward frame by frame with the controller's own rules (lane glide, jump arc and slide
// length in track distance, the body's box and its sliding shape), against the obstacles
// moving as they were seen to move. A plan loses heavily for every obstacle it touches
// (the sooner, the worse), a little for passing close and for every move, and gains for
// what it picks up. Only the first move of the best plan is made; the next frame plans again.
//
// One gesture takes two frames: the resting finger moves and lifts (the controller sees the
// swipe the next frame), then goes down again (ready the frame after). Everything the bot
// decides happens in LateUpdate, after the frame's moves; its touches take effect from the
// next frame, as a person's do. Its fingers are applied to the input past any diversion
// (Input::Apply), so it plays on behind a screen that keeps the player's own input (the
// title's demo run, which any input of the player stops).
//
// Sections: scene fields; what it has done; engine moments; private state.

#include <cstdint>
#include <vector>

#include "bot/TrackAhead.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace engine {
class Button;
}  // namespace engine

class CharacterInputController;
class GameState;
class TrackManager;

class RunnerBot final : public engine::Behaviour {
  ENGINE_COMPONENT(RunnerBot)
 public:
  enum class Move : uint8_t { None, Left, Right, Jump, Slide };

  // ---- scene fields ----
  engine::Handle<TrackManager> trackManager;                // never null while it plays
  engine::Handle<CharacterInputController> controller;      // never null while it plays
  engine::Handle<GameState> gameState;  // optional: tutorial prompts and the held power-up
  float horizon = 1.4f;             // seconds looked ahead
  float reach = 40.0f;              // world units of track read ahead
  engine::Vector2 restPoint{0.5f, 0.25f};  // where the finger rests, fraction of the screen
  float swipeLength = 0.08f;        // fraction of the screen width (the threshold is 0.01)
  int fingerId = 7;                 // the resting finger; taps use fingerId + 1

  // ---- what it has done ----
  int32_t swipes() const { return m_State->swipes; }
  int32_t taps() const { return m_State->taps; }
  Move lastMove() const { return m_State->lastMove; }

  // ---- engine moments ----
  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;  // lifts every finger

 private:
  struct Body {
    float s = 0, x = 0, y = 0, speed = 0;
    int lane = 1;
    bool jumping = false, sliding = false;
    float jumpStart = 0, slideStart = 0;
  };
  struct Rules {
    float dt = 1.0f / 30.0f;
    float laneOffset = 1, laneChangeSpeed = 1, jumpLength = 2, jumpHeight = 1.2f, slideLength = 2;
    float minSpeed = 5, maxSpeed = 10, acceleration = 0.2f;
    bool accelerates = true;
    float halfWidth = 0.25f, halfDepth = 0.2f, bottom = 0.1f, height = 1.2f;
    float invincibleFor = 0;  // seconds the power-up still keeps obstacles off
    bool magnet = false;      // fishbones come by themselves
    bool canJump = true, canSlide = true;  // a tutorial run allows its lessons' moves only
    int lives = 3, maxLives = 3;
  };
  struct Plan {
    Move first = Move::None, second = Move::None;
    int firstStep = 0, secondStep = 0;  // frames from now (1 = the next frame)
  };
  enum class Finger : uint8_t { Up, Pressing, Armed, Released };

  // Everything built up while it plays: a copy starts fresh.
  struct State {
    Finger finger = Finger::Up;
    int tapFrames = 0;        // frames left of a tap in progress (second finger)
    engine::Vector2 tapPoint{0, 0};
    int32_t swipes = 0, taps = 0;
    Move lastMove = Move::None;
    float lastS = 0;
    bool wasJumping = false, wasSliding = false;
    float jumpStart = 0, slideStart = 0;
    bool promptAnswered[4] = {false, false, false, false};
    TrackAhead ahead;
    std::vector<uint8_t> taken;  // per pickup, while a plan is played (keeps its capacity)
  };

  void KeepFinger();
  void Swipe(Move m);
  void Tap(const engine::Button* button);
  bool AnswerTutorial();
  void MaybeUseHeldPowerup(const Rules& rules);
  Body Observe(Rules& rules);
  float Score(const Plan& plan, const Body& start, const Rules& rules);
  static void Step(Body& b, Move act, const Rules& r);
  engine::Vector2 RestPixels() const;

  engine::Fresh<State> m_State;
};
