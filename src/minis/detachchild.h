#pragma once
// Lets a child go: every frame, while `a` is set, a's transform becomes `myChildObject`, is
// taken from its parent (a top-level object from then on, staying where it is in the
// world) and `next` is set.

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

class detachchild final : public engine::Behaviour {
  ENGINE_COMPONENT(detachchild)
 public:
  engine::Handle<engine::GameObject> a;
  engine::Handle<engine::Transform> myChildObject;
  bool next = false;

  void Update() override;
};
