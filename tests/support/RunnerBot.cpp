/*
 * Plays the runner by feeding touches to Input, one small action per Step. A Step first carries on
 * a swipe already under way, then answers tutorial prompts while the audio is paused, and
 * otherwise asks Look for the nearest row of obstacles and picks a dodge, a jump or a slide. Swipe
 * just puts the finger down; the next two Steps move and lift it, so Step must keep being called
 * for a gesture to finish.
 */
#include "support/RunnerBot.h"

#include <cmath>

#include "character/CharacterCollider.h"
#include "character/CharacterInputController.h"
#include "flow/GameState.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "support/RunnerFixture.h"
#include "track/TrackManager.h"
#include "track/TrackSegment.h"

namespace runner_test {

RunnerBot::Ahead RunnerBot::Look() const {
  Ahead a;
  const engine::Transform* rig = m_Controller->transform();
  const float laneOffset = m_Track->laneOffset;
  m_Boxes.clear();
  for (const auto& seg : m_Track->segments())
    if (seg && seg->objectRoot) seg->objectRoot->gameObject()->GetComponentsInChildren<engine::BoxCollider>(m_Boxes);
  float best = 1e9f;
  for (engine::BoxCollider* box : m_Boxes) {
    if (!box->isActiveAndEnabled() || box->gameObject()->layer() != CharacterCollider::k_ObstacleLayerIndex)
      continue;
    const engine::Bounds b = box->bounds();
    const Vector3 local = rig->InverseTransformPoint(b.center);
    // The gap ends 0.2 short of the near face: a box centred 10 ahead with a half depth of 0.5
    // gives 9.3.
    const float front = local.z - b.extents.z - 0.2f;
    if (local.z + b.extents.z < -0.25f) continue;  // passed
    // Boxes within 0.5 of the row's first front share its row. With best at 9.3, a front of 9.0
    // joins and 8.7 starts a new row, dropping the lanes noted for the farther one.
    if (front < best - 0.5f) {
      best = front;
      a = Ahead{};
      a.any = true;
      a.gap = front;
      a.id = box->id();
    } else if (front > best + 0.5f) {
      continue;
    }
    if (b.min().y > 1.3f || b.max().y < 0.1f) continue;  // clears the standing box
    for (int lane = 0; lane < 3; ++lane)
      if (std::fabs(laneOffset * static_cast<float>(lane - 1) - local.x) < b.extents.x + 0.25f)
        a.blocked[lane] = true;
    // Both flags cover the whole row, whichever lane a box is in: one tall box turns off jumping
    // and sliding alike.
    a.low = a.low && b.max().y < 0.8f;
    a.high = a.high && b.min().y > 0.7f;
  }
  return a;
}

void RunnerBot::Step() {
  if (m_Step > 0) {
    const Vector2 d = Delta(m_Move);
    if (m_Step == 2) engine::Input::FeedTouchMove(0, Centre() + d);
    if (m_Step == 1) engine::Input::FeedTouchUp(0, Centre() + d);
    --m_Step;
    return;
  }
  if (engine::AudioListener::pause()) {
    if (Shown(m_Game->sideSlideTuto) && !m_Prompted[0]) Swipe(Move::Left, 0);
    if (Shown(m_Game->upSlideTuto) && !m_Prompted[1]) Swipe(Move::Up, 1);
    if (Shown(m_Game->downSlideTuto) && !m_Prompted[2]) Swipe(Move::Down, 2);
    return;
  }
  if (!m_Controller->isRunning() || !m_Track->isMoving()) return;
  const Ahead a = Look();
  if (!a.any) return;
  // Distances scale with speed to keep reaction times steady: at speed 10, dodges start under 7,
  // two-lane dodges need more than 3.5, and jumps or slides wait until 1.5.
  const float speed = m_Track->speed();
  const int lane = m_Controller->currentLane();
  if (!a.blocked[lane]) return;
  // Dodge early when a lane is free (two lanes over through a blocked one only while
  // there is time for both moves); otherwise jump or slide at the last moment.
  if (a.gap < speed * 0.7f) {
    for (int dir : {-1, 1}) {
      const int next = lane + dir;
      if (next >= 0 && next <= 2 && !a.blocked[next]) {
        Swipe(dir < 0 ? Move::Left : Move::Right, -1);
        return;
      }
    }
    // Reachable from an outer lane alone. One swipe goes to the blocked middle lane; a later Step,
    // finding the bot there, makes the second move.
    for (int dir : {-1, 1}) {
      const int far = lane + 2 * dir;
      if (far >= 0 && far <= 2 && !a.blocked[far] && a.gap > speed * 0.35f) {
        Swipe(dir < 0 ? Move::Left : Move::Right, -1);
        return;
      }
    }
  }
  if (m_Controller->isJumping() || m_Controller->isSliding()) return;
  if (a.gap > speed * 0.12f + 0.3f) return;
  if (a.low) {
    // The id keeps a bar that is deliberately not jumped from being counted again on later Steps.
    if (a.id == m_Skipping) return;
    if (static_cast<int>(m_Skipped) < skipLowBars) {
      ++m_Skipped;
      m_Skipping = a.id;
      return;
    }
    Swipe(Move::Up, -1);
  } else if (a.high) {
    Swipe(Move::Down, -1);
  }
}

Vector2 RunnerBot::Centre() { return {kScreenWidth * 0.5f, kScreenHeight * 0.5f}; }
Vector2 RunnerBot::Delta(Move m) {
  switch (m) {
    case Move::Left: return {-150, 0};
    case Move::Right: return {150, 0};
    case Move::Up: return {0, 150};
    default: return {0, -150};
  }
}
void RunnerBot::Swipe(Move m, int prompt) {
  if (prompt >= 0) m_Prompted[prompt] = true;
  // The requested direction is overridden here: from lane 0, or with the left lane blocked, the
  // bot goes right.
  if (prompt == 0) {
    // The lane lesson: move to a lane the coming barrier leaves free.
    const Ahead a = Look();
    const int lane = m_Controller->currentLane();
    m = (lane > 0 && !a.blocked[lane - 1]) ? Move::Left : Move::Right;
  }
  m_Move = m;
  m_Step = 2;
  engine::Input::FeedTouchDown(0, Centre());
}
bool RunnerBot::Shown(const engine::Handle<GameObject>& g) { return g && g->activeInHierarchy(); }


}  // namespace runner_test
