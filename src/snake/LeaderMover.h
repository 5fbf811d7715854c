#pragma once
// Moves a leader over the ground for the breadcrumb follower: with the arrow keys, WASD or
// a gamepad's stick; or, while the mouse button or a finger is held, towards that point of
// the ground; with no input for `idleSeconds`, along a figure of eight by itself. It turns
// to face where it goes and stays inside the square of half-size `limit`.

#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/Math.h"

class LeaderMover final : public engine::Behaviour {
  ENGINE_COMPONENT(LeaderMover)
 public:
  float speed = 4.0f;           // world units per second
  float limit = 6.5f;           // world units
  float idleSeconds = 2.0f;
  float wanderRadius = 4.5f;    // world units
  float wanderPeriod = 9.0f;    // seconds per figure of eight

  // The ground point under a screen point on the plane y = `height`, through the main
  // camera; false when there is no camera or the ray misses the plane.
  static bool GroundPoint(const engine::Vector2& screen, float height, engine::Vector3& out);

  void Update() override;

 private:
  struct State {
    float idle = 1000.0f;  // seconds without input; starts wandering
    float wander = 0.0f;   // seconds along the figure of eight
  };
  engine::Fresh<State> m_State;
};
