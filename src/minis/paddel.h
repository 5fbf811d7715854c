#pragma once
// Pushes its own 3D body along the world's forward axis (+z, whatever way the object faces)
// with a continuous force of `speed` × the step's duration every physics step.

#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

class paddel final : public engine::Behaviour {
  ENGINE_COMPONENT(paddel)
 public:
  float speed = 300.0f;
  engine::Fresh<engine::Rigidbody*> rb;  // own body, taken before the first frame

  void Start() override { rb = GetComponent<engine::Rigidbody>(); }
  void FixedUpdate() override;
};
