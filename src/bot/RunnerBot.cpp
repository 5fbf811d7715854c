#include "bot/RunnerBot.h"

// Sections: the finger; the tutorial and the held power-up; observing the character;
// playing a plan forward; choosing the move.

#include <algorithm>
#include <cmath>

#include "character/CharacterCollider.h"
#include "character/CharacterInputController.h"
#include "character/Consumable.h"
#include "flow/GameState.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "track/TrackManager.h"

using engine::Input;
using engine::Vector2;
using engine::Vector3;

namespace {

// What a plan gains and loses (points; a fishbone is one).
constexpr float kHit = 1000.0f;          // touching an obstacle, plus as much again when it is at once
constexpr float kCloseCall = 0.3f;       // units: passing closer than this costs
constexpr float kCloseCallCost = 12.0f;  // per unit closer
constexpr float kSafety = 0.05f;         // units kept from every obstacle to count as clear
constexpr float kLaneMoveCost = 0.4f;
constexpr float kJumpOrSlideCost = 0.8f;
constexpr float kCentreBonus = 0.5f;     // ending in the centre lane keeps both ways open
constexpr float kPremiumValue = 12.0f;
constexpr float kPowerupValue = 15.0f;
constexpr float kInvincibleValue = 25.0f;
constexpr float kLifeValue = 60.0f;       // with a life lost
constexpr float kLifeFullValue = 8.0f;    // with full lives (fishbones instead)

// Moments a first move may be made (frames after the earliest one) and the gaps to a second.
constexpr int kFirstSteps[] = {0, 1, 2, 3, 5, 7, 10, 14, 19};
constexpr int kSecondGaps[] = {2, 3, 4, 6, 9, 13};
constexpr RunnerBot::Move kMoves[] = {RunnerBot::Move::Left, RunnerBot::Move::Right, RunnerBot::Move::Jump,
                                      RunnerBot::Move::Slide};

bool Shown(const engine::GameObject* g) { return g && g->activeInHierarchy(); }

// A sideways position sweeping between -limit and +limit, `t` seconds on.
float Bounce(float x, float vx, float t, float limit) {
  if (limit <= 0) return x + vx * t;
  const float period = 4.0f * limit;
  float u = std::fmod(x + vx * t + limit, period);
  if (u < 0) u += period;
  if (u > 2.0f * limit) u = period - u;
  return u - limit;
}

}  // namespace

// ---- the finger ----

Vector2 RunnerBot::RestPixels() const {
  return {restPoint.x * static_cast<float>(engine::Screen::width()),
          restPoint.y * static_cast<float>(engine::Screen::height())};
}

void RunnerBot::KeepFinger() {
  State& st = *m_State;
  // The second finger's tap: down one frame, up the next.
  // (down, held a frame, up; the frame after, the button has been clicked and may go)
  if (st.tapFrames > 0) {
    if (--st.tapFrames == 1) Input::Apply(engine::InputEvent::TouchUp(fingerId + 1, st.tapPoint));
  }
  switch (st.finger) {
    case Finger::Up:
    case Finger::Released:
      // Down again (the swipe's touch has ended this frame).
      Input::Apply(engine::InputEvent::TouchDown(fingerId, RestPixels()));
      st.finger = Finger::Pressing;
      break;
    case Finger::Pressing:
      st.finger = Finger::Armed;  // the touch began this frame: the controller has its start
      break;
    case Finger::Armed:
      break;
  }
}

void RunnerBot::Swipe(Move m) {
  State& st = *m_State;
  if (st.finger != Finger::Armed || m == Move::None) return;
  const float reachPx = swipeLength * static_cast<float>(engine::Screen::width());
  Vector2 d(0.0f);
  switch (m) {
    case Move::Left: d = {-reachPx, 0}; break;
    case Move::Right: d = {reachPx, 0}; break;
    case Move::Jump: d = {0, reachPx}; break;
    case Move::Slide: d = {0, -reachPx}; break;
    case Move::None: break;
  }
  // Moved and lifted before the next frame: the controller sees one touch, ended, far enough
  // from where it began, and makes the move.
  Input::Apply(engine::InputEvent::TouchMove(fingerId, RestPixels() + d));
  Input::Apply(engine::InputEvent::TouchUp(fingerId, RestPixels() + d));
  st.finger = Finger::Released;
  st.lastMove = m;
  ++st.swipes;
}

void RunnerBot::Tap(const engine::Button* button) {
  State& st = *m_State;
  if (!button || st.tapFrames > 0) return;
  const auto* rect = button->GetComponent<engine::RectTransform>();
  if (!rect) return;
  st.tapPoint = rect->worldRect().center();
  Input::Apply(engine::InputEvent::TouchDown(fingerId + 1, st.tapPoint));
  st.tapFrames = 3;
  ++st.taps;
}

void RunnerBot::Awake() { m_State->taken.reserve(512); }

void RunnerBot::OnDisable() {
  State& st = *m_State;
  if (st.finger == Finger::Pressing || st.finger == Finger::Armed) Input::Apply(engine::InputEvent::TouchUp(fingerId, RestPixels()));
  if (st.tapFrames > 1) Input::Apply(engine::InputEvent::TouchUp(fingerId + 1, st.tapPoint));
  st.finger = Finger::Up;
  st.tapFrames = 0;
}

// ---- the tutorial and the held power-up ----

bool RunnerBot::AnswerTutorial() {
  GameState* game = gameState.get();
  if (!game || !engine::AudioListener::pause()) return false;
  State& st = *m_State;
  if (Shown(game->finishTuto.get())) {
    if (!st.promptAnswered[3])
      if (const engine::Button* go = game->finishTuto->GetComponentInChildren<engine::Button>()) {
        Tap(go);
        st.promptAnswered[3] = true;
      }
    return true;
  }
  struct Prompt {
    engine::GameObject* shown;
    Move move;
  };
  CharacterInputController* ctrl = controller.get();
  // The lane lesson: towards a lane the coming barrier leaves free.
  Move sideways = Move::Right;
  if (ctrl) {
    const int lane = ctrl->currentLane();
    bool blocked[3] = {false, false, false};
    const TrackManager* tm = trackManager.get();
    const float laneOffset = tm ? tm->laneOffset : 1.0f;
    for (const auto& h : st.ahead.hazards())
      for (int l = 0; l < 3; ++l)
        if (std::fabs(laneOffset * static_cast<float>(l - 1) - h.x) < h.halfWidth + 0.25f) blocked[l] = true;
    sideways = (lane > 0 && !blocked[lane - 1]) || lane == 2 ? Move::Left : Move::Right;
  }
  const Prompt prompts[] = {{game->sideSlideTuto.get(), sideways},
                            {game->upSlideTuto.get(), Move::Jump},
                            {game->downSlideTuto.get(), Move::Slide}};
  for (int i = 0; i < 3; ++i)
    if (Shown(prompts[i].shown) && !st.promptAnswered[i]) {
      if (st.finger == Finger::Armed) {
        Swipe(prompts[i].move);
        st.promptAnswered[i] = true;
      }
      return true;
    }
  return true;
}

void RunnerBot::MaybeUseHeldPowerup(const Rules& rules) {
  GameState* game = gameState.get();
  CharacterInputController* ctrl = controller.get();
  if (!game || !ctrl || m_State->tapFrames > 0) return;
  const Consumable* held = ctrl->inventory.get();
  engine::Image* icon = game->inventoryIcon.get();
  if (!held || !icon) return;
  // The life only when one is missing; the others at once.
  if (held->GetConsumableType() == ConsumableType::EXTRALIFE && rules.lives >= rules.maxLives) return;
  engine::Transform* holder = icon->transform()->parent();
  const engine::Button* button = holder ? holder->gameObject()->GetComponent<engine::Button>() : nullptr;
  if (button && button->gameObject()->activeInHierarchy()) Tap(button);
}

// ---- observing the character ----

RunnerBot::Body RunnerBot::Observe(Rules& r) {
  State& st = *m_State;
  TrackManager* tm = trackManager.get();
  CharacterInputController* ctrl = controller.get();
  CharacterCollider* cc = ctrl->characterCollider.get();

  r.dt = engine::Time::deltaTime() > 0 ? engine::Time::deltaTime() : 1.0f / 30.0f;
  r.laneOffset = tm->laneOffset;
  r.laneChangeSpeed = ctrl->laneChangeSpeed;
  r.jumpLength = ctrl->jumpLength;
  r.jumpHeight = ctrl->jumpHeight;
  r.slideLength = ctrl->slideLength;
  r.minSpeed = tm->minSpeed;
  r.maxSpeed = tm->maxSpeed;
  r.acceleration = TrackManager::k_Acceleration;
  r.accelerates = !tm->isTutorial();
  if (const engine::BoxCollider* box = cc ? cc->collider() : nullptr) {
    // The standing box (a slide halves its height and keeps its bottom).
    r.halfWidth = box->size().x * 0.5f;
    r.halfDepth = box->size().z * 0.5f;
    r.bottom = box->center().y - box->size().y * 0.5f;
    r.height = ctrl->isSliding() ? box->size().y * 2.0f : box->size().y;
  }
  r.invincibleFor = 0;
  r.magnet = false;
  for (const auto& h : ctrl->consumables()) {
    const Consumable* c = h.get();
    if (!c || !c->active()) continue;
    if (c->GetConsumableType() == ConsumableType::INVINCIBILITY)
      r.invincibleFor = std::max(r.invincibleFor, c->duration - c->timeActive() - 0.1f);
    if (c->GetConsumableType() == ConsumableType::COIN_MAG) r.magnet = true;
  }
  r.lives = ctrl->currentLife();
  r.maxLives = ctrl->maxLife;
  // Lesson 0 allows lane changes only, 1 jumps too, 2 slides too.
  r.canJump = !tm->isTutorial() || ctrl->currentTutorialLevel >= 1;
  r.canSlide = !tm->isTutorial() || ctrl->currentTutorialLevel >= 2;

  Body b;
  b.s = tm->worldDistance();
  b.speed = tm->speed();
  b.lane = ctrl->currentLane();
  if (cc) {
    const Vector3 local = cc->transform()->localPosition();
    b.x = local.x;
    b.y = local.y;
  }
  // The controller starts a jump or a slide at the distance the track had reached before
  // this frame's move: the one seen at the last look.
  b.jumping = ctrl->isJumping();
  b.sliding = ctrl->isSliding();
  if (b.jumping && !st.wasJumping) st.jumpStart = st.lastS;
  if (b.sliding && !st.wasSliding) st.slideStart = st.lastS;
  b.jumpStart = st.jumpStart;
  b.slideStart = st.slideStart;
  st.wasJumping = b.jumping;
  st.wasSliding = b.sliding;
  st.lastS = b.s;
  return b;
}

// ---- playing a plan forward ----

// One frame of the controller and the track: the move (if any) as the controller makes it,
// the slide's end, the jump arc, the body's glide, then the track's advance.
void RunnerBot::Step(Body& b, Move act, const Rules& r) {
  const float ratio = (b.speed - r.minSpeed) / std::max(1e-4f, r.maxSpeed - r.minSpeed);
  switch (act) {
    case Move::Left:
      b.lane = std::max(0, b.lane - 1);
      break;
    case Move::Right:
      b.lane = std::min(2, b.lane + 1);
      break;
    case Move::Jump:
      b.sliding = false;
      b.jumping = true;
      b.jumpStart = b.s;
      break;
    case Move::Slide:
      b.jumping = false;
      b.sliding = true;
      b.slideStart = b.s;
      break;
    case Move::None:
      break;
  }
  if (b.sliding && (b.s - b.slideStart) / (r.slideLength * (1.0f + ratio)) >= 1.0f) b.sliding = false;
  float targetY = 0;
  if (b.jumping) {
    const float jr = (b.s - b.jumpStart) / (r.jumpLength * (1.0f + ratio));
    if (jr >= 1.0f)
      b.jumping = false;
    else
      targetY = std::sin(jr * engine::math::kPi) * r.jumpHeight;
  }
  const float targetX = r.laneOffset * static_cast<float>(b.lane - 1);
  const float dx = targetX - b.x, dy = targetY - b.y;
  const float dist = std::sqrt(dx * dx + dy * dy);
  const float maxStep = r.laneChangeSpeed * r.dt;
  if (dist <= maxStep || dist <= 0) {
    b.x = targetX;
    b.y = targetY;
  } else {
    b.x += dx / dist * maxStep;
    b.y += dy / dist * maxStep;
  }
  b.s += b.speed * r.dt;
  if (r.accelerates) b.speed = std::min(r.maxSpeed, b.speed + r.acceleration * r.dt);
}

float RunnerBot::Score(const Plan& plan, const Body& start, const Rules& r) {
  State& st = *m_State;
  const auto& hazards = st.ahead.hazards();
  const auto& pickups = st.ahead.pickups();
  st.taken.assign(pickups.size() + hazards.size() * 2, 0);
  uint8_t* taken = st.taken.data();
  uint8_t* hit = taken + pickups.size();
  uint8_t* close = hit + hazards.size();  // closest pass so far, in hundredths of a unit
  for (size_t i = 0; i < hazards.size(); ++i) close[i] = 255;

  const int steps = std::max(1, static_cast<int>(std::ceil(horizon / r.dt)));
  Body b = start;
  float score = 0;
  size_t first = 0;  // the first pickup not yet behind the body
  for (int step = 1; step <= steps; ++step) {
    Move act = Move::None;
    if (step == plan.firstStep) act = plan.first;
    if (step == plan.secondStep) act = plan.second;
    // A move that would change nothing is the same plan as one without it.
    if ((act == Move::Left && b.lane == 0) || (act == Move::Right && b.lane == 2) ||
        (act == Move::Jump && (b.jumping || !r.canJump)) || (act == Move::Slide && (b.sliding || !r.canSlide)))
      return -1e30f;
    Step(b, act, r);
    const float t = static_cast<float>(step) * r.dt;
    const float bottom = b.y + r.bottom;
    const float top = bottom + (b.sliding ? r.height * 0.5f : r.height);
    if (t >= r.invincibleFor) {
      for (size_t i = 0; i < hazards.size(); ++i) {
        const TrackAhead::Hazard& h = hazards[i];
        const float hs = h.s + h.vs * t;
        const float along = std::fabs(b.s - hs) - (r.halfDepth + h.halfDepth);
        if (along > kCloseCall) continue;
        const float hx = h.sweeps ? Bounce(h.x, h.vx, t, r.laneOffset) : h.x + h.vx * t;
        const float side = std::fabs(b.x - hx) - (r.halfWidth + h.halfWidth);
        const float vertical = std::max(h.bottom - top, bottom - h.top);
        const float sep = std::max(along, std::max(side, vertical));
        if (sep < kSafety) {
          if (!hit[i]) {
            hit[i] = 1;
            score -= kHit * (2.0f - t / horizon);
          }
        } else if (sep < kCloseCall) {
          close[i] = std::min<uint8_t>(close[i], static_cast<uint8_t>(sep * 100.0f));
        }
      }
    }
    // Pickups are sorted along the track and the body only moves on: skip the passed ones.
    while (first < pickups.size() && pickups[first].s + pickups[first].halfDepth < b.s - r.halfDepth) ++first;
    for (size_t i = first; i < pickups.size() && pickups[i].s - pickups[i].halfDepth <= b.s + r.halfDepth; ++i) {
      if (taken[i]) continue;
      const TrackAhead::Pickup& p = pickups[i];
      if (std::fabs(b.x - p.x) > r.halfWidth + p.halfWidth) continue;
      if (p.bottom > top || p.top < bottom) continue;
      taken[i] = 1;
      switch (p.kind) {
        case TrackAhead::PickupKind::Fishbone: score += r.magnet ? 0.0f : 1.0f; break;
        case TrackAhead::PickupKind::Premium: score += kPremiumValue; break;
        case TrackAhead::PickupKind::Powerup: {
          const ConsumableType type = p.powerup ? p.powerup->GetConsumableType() : ConsumableType::NONE;
          if (type == ConsumableType::EXTRALIFE)
            score += r.lives < r.maxLives ? kLifeValue : kLifeFullValue;
          else if (type == ConsumableType::INVINCIBILITY)
            score += kInvincibleValue;
          else
            score += kPowerupValue;
          break;
        }
      }
    }
  }
  for (size_t i = 0; i < hazards.size(); ++i)
    if (!hit[i] && close[i] < 255) score -= (kCloseCall - static_cast<float>(close[i]) / 100.0f) * kCloseCallCost;
  for (Move m : {plan.first, plan.second}) {
    if (m == Move::Left || m == Move::Right) score -= kLaneMoveCost;
    if (m == Move::Jump || m == Move::Slide) score -= kJumpOrSlideCost;
  }
  if (b.lane == 1) score += kCentreBonus;
  return score;
}

// ---- choosing the move ----

void RunnerBot::LateUpdate() {
  KeepFinger();
  TrackManager* tm = trackManager.get();
  CharacterInputController* ctrl = controller.get();
  if (!tm || !ctrl) return;
  State& st = *m_State;
  st.ahead.Read(*tm, reach);
  if (AnswerTutorial()) return;
  if (!tm->isMoving() || !ctrl->isRunning() || ctrl->currentLife() <= 0) {
    st.lastS = tm->worldDistance();
    return;
  }

  Rules rules;
  const Body now = Observe(rules);
  MaybeUseHeldPowerup(rules);

  // A second finger on the screen stops gestures: no move until the tap is over.
  const int earliest = st.finger == Finger::Armed && st.tapFrames == 0 ? 1 : 2 + st.tapFrames;
  Plan best;
  float bestScore = Score(best, now, rules);
  for (int f : kFirstSteps)
    for (Move first : kMoves) {
      Plan p;
      p.first = first;
      p.firstStep = earliest + f;
      const float single = Score(p, now, rules);
      if (single > bestScore) {
        bestScore = single;
        best = p;
      }
      if (single <= -1e29f) continue;  // the first move itself is void
      for (int g : kSecondGaps)
        for (Move second : kMoves) {
          p.second = second;
          p.secondStep = p.firstStep + g;
          const float two = Score(p, now, rules);
          if (two > bestScore) {
            bestScore = two;
            best = p;
          }
        }
      p.second = Move::None;
    }
  if (best.first != Move::None && best.firstStep == 1) Swipe(best.first);
}
