#pragma once
// An arrow marker with no effect of its own: it takes its own 2D body before the first frame
// and does nothing else.

#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/GameObject.h"
#include "platform/physics2d/Rigidbody2D.h"

class Arrow3d final : public engine::Behaviour {
  ENGINE_COMPONENT(Arrow3d)
 public:
  engine::Fresh<engine::Rigidbody2D*> rb;

  void Start() override { rb = GetComponent<engine::Rigidbody2D>(); }
};
