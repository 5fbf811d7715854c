#pragma once
// An arrow in flight: every frame until it hits something it turns about z so that its x
// axis points along its velocity; its first 2D contact stops it and destroys it.

#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/physics2d/Rigidbody2D.h"

class arrow final : public engine::Behaviour {
  ENGINE_COMPONENT(arrow)
 public:
  engine::Fresh<engine::Rigidbody2D*> rb;  // own body, taken before the first frame
  engine::Fresh<bool> hasHit;

  void Start() override;
  void Update() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};
