#pragma once
// Exposes an object's transform to other scene logic: every frame, while `a` is set,
// `Value` is a's transform.

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

class convertGtoT final : public engine::Behaviour {
  ENGINE_COMPONENT(convertGtoT)
 public:
  engine::Handle<engine::GameObject> a;
  engine::Handle<engine::Transform> Value;

  void Update() override {
    if (engine::GameObject* go = a.get()) Value = go->transform();
  }
};
