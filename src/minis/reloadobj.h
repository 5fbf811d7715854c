#pragma once
// An object that lives across scene switches, one copy at a time: on creation it is kept
// across loads, and an active object of the same name that is not this one (normally the
// copy carried over from an earlier visit of this scene) is destroyed, so the newest copy
// survives.

#include "platform/core/Behaviour.h"

class reloadobj final : public engine::Behaviour {
  ENGINE_COMPONENT(reloadobj)
 public:
  void Awake() override;
};
