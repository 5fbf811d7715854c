#pragma once
// A set-up step: before the first frame it initialises the analytics SDK.

#include "platform/core/Behaviour.h"

class ga final : public engine::Behaviour {
  ENGINE_COMPONENT(ga)
 public:
  void Start() override;
};
