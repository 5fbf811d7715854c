#pragma once
// A tilt-steered body: every frame `dirX` := the device's sideways acceleration ×
// `moveSpeed`; every physics step the body's velocity becomes (dirX, 0, 0).

#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

class Spaceship final : public engine::Behaviour {
  ENGINE_COMPONENT(Spaceship)
 public:
  engine::Fresh<engine::Rigidbody*> rb;  // own body, taken before the first frame
  engine::Fresh<float> dirX;
  float moveSpeed = 20;

  void Start() override { rb = GetComponent<engine::Rigidbody>(); }
  void Update() override;
  void FixedUpdate() override;
};
