/*
 * Turns one source of direction per frame into a step over the ground: the axes first, then the
 * first usable touch, and the figure of eight once both have been silent long enough. The step is
 * clamped to the square before it is applied, and the facing comes from the move that is left. The
 * idle time starts far above the threshold, so the leader wanders from the first frame until there
 * is input.
 */
#include "snake/LeaderMover.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"

using namespace engine;

bool LeaderMover::GroundPoint(const Vector2& screen, float height, Vector3& out) {
  const Camera* cam = Camera::main();
  if (!cam) return false;
  const Ray ray = cam->ScreenPointToRay(screen);
  // A ray almost level with the plane would make the division below blow up.
  if (std::fabs(ray.direction.y) < 1e-5f) return false;
  const float t = (height - ray.origin.y) / ray.direction.y;
  // The plane lies behind the ray's start, as when pointing above the horizon.
  if (t <= 0.0f) return false;
  out = ray.origin + ray.direction * t;
  return true;
}

void LeaderMover::Update() {
  const float dt = Time::deltaTime();
  State& s = *m_State;
  Transform* t = transform();
  const Vector3 at = t->position();
  Vector3 dir(Input::GetAxis("Horizontal"), 0.0f, Input::GetAxis("Vertical"));
  if (dir == Vector3(0.0f)) {
    for (int i = 0; i < Input::touchCount(); ++i) {
      const Touch& touch = Input::GetTouch(i);
      if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) continue;
      if (EventSystem::IsPointerOverGameObject(touch.fingerId)) continue;
      Vector3 goal;
      if (!GroundPoint(touch.position, at.y, goal)) continue;
      const Vector3 to(goal.x - at.x, 0.0f, goal.z - at.z);
      const float len = glm::length(to);
      // Close enough counts as input too: the leader waits under the finger.
      dir = len > 0.15f ? to / len : Vector3(0.0f, 0.0f, 1e-6f);
      break;
    }
  }
  Vector3 step(0.0f);
  if (dir != Vector3(0.0f)) {
    s.idle = 0.0f;
    const float len = glm::length(dir);
    // Only longer directions are cut to length 1: two keys at once (length 1.41) go no faster than
    // one, while a half-pushed stick still gives half speed.
    step = (len > 1.0f ? dir / len : dir) * speed * dt;
  } else {
    s.idle += dt;
    if (s.idle >= idleSeconds) {
      s.wander += dt;
      const float w = 2.0f * 3.14159265f * s.wander / wanderPeriod;
      // z swings twice for each swing of x, which draws the eight. The goal is chased at normal
      // speed, so the leader walks back to the curve after input, and `wander` resumes where it
      // stopped.
      const Vector3 goal(wanderRadius * std::sin(w), at.y, 0.6f * wanderRadius * std::sin(2.0f * w));
      const Vector3 to = goal - at;
      const float len = glm::length(to);
      if (len > 1e-4f) step = to / len * std::min(len, speed * dt);
    }
  }
  // This also catches the tiny direction of a leader waiting under a finger: at speed 4 and 1/60 s
  // its step is about 7e-8, so it resets the idle time without moving or turning.
  if (glm::length(step) < 1e-6f) return;
  Vector3 next = at + step;
  next.x = std::clamp(next.x, -limit, limit);
  next.z = std::clamp(next.z, -limit, limit);
  const Vector3 moved = next - at;
  t->setPosition(next);
  // Pushing straight against the edge leaves no move and so no direction to face; the old rotation
  // stays.
  if (glm::length(moved) > 1e-5f) t->setRotation(math::LookRotation(moved));
}
