#pragma once
// A set-up step for the social-network SDK: before the first frame it reports an app
// activation when the SDK is already initialised, else it initialises it (no callbacks).

#include "platform/core/Behaviour.h"

class fb final : public engine::Behaviour {
  ENGINE_COMPONENT(fb)
 public:
  void Start() override;
};
