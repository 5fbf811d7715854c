#pragma once
// A chaser: every frame `Object1` moves straight toward `Object2` by at most Speed × frame
// time (never past it), and the gap and the time it takes at that speed are kept in
// `Distance` and `TimeBetweenObjects` for the scene to show.

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

class distbyspeed final : public engine::Behaviour {
  ENGINE_COMPONENT(distbyspeed)
 public:
  engine::Handle<engine::GameObject> Object1;  // the chaser
  engine::Handle<engine::GameObject> Object2;  // what it chases
  float Distance = 0;                          // world units
  float TimeBetweenObjects = 0;                // seconds at Speed; infinite when Speed <= 0 and apart
  float Speed = 2;                             // world units per second

  void Update() override;
};
