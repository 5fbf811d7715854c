#pragma once
// A bow in a 2D scene: it turns its up axis toward the pointer, shoots a copy of `arrow`
// from `shotPoint` at `launchForce` world units per second when the primary pointer goes
// down, and shows where an arrow shot now would fly with `numberOfPoints` dots sampled
// every `spaceBetweenPoints` seconds along the ballistic path under the 2D gravity.
// The pointer aims when it moves (or presses): a still mouse leaves an aim made by Aim()
// (the keys or the stick, see KeyAim) as it is, and a lifted finger leaves its own.

#include <vector>

#include "minis/PointerTrack.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

class bow final : public engine::Behaviour {
  ENGINE_COMPONENT(bow)
 public:
  engine::Handle<engine::GameObject> arrow;   // carries a Rigidbody2D and `arrow`
  float launchForce = 12.0f;                  // world units per second
  engine::Handle<engine::Transform> shotPoint;
  engine::Handle<engine::GameObject> point;   // one dot of the path
  int numberOfPoints = 20;
  float spaceBetweenPoints = 0.05f;           // seconds between dots

  // Run-time state.
  engine::Fresh<std::vector<engine::Handle<engine::GameObject>>> points;  // made before the first frame
  engine::Fresh<engine::Vector2> direction;                               // bow to pointer

  void Start() override;
  void Update() override;
  void Shoot();
  // Points the bow along `d` (bow to where it aims; a zero vector changes nothing).
  void Aim(engine::Vector2 d);
  // Arrows shot since the bow was made.
  int shotsFired() const { return m_State->shots; }
  // Where an arrow shot now is after t seconds (2D, world units).
  engine::Vector2 PointPosition(float t) const;

 private:
  // The way arrows leave: toward the pointer, or along the bow's up axis while the pointer
  // sits on the bow itself (a zero direction has no way of its own).
  engine::Vector2 AimDirection() const;
  struct State {
    PointerTrack pointer;
    engine::Vector2 last{0, 0};  // screen point of the pointer in the last frame
    bool seen = false;
    int shots = 0;
  };
  engine::Fresh<State> m_State;
};
