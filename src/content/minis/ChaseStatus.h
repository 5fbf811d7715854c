#pragma once
// The chase station's status line: how far the chaser is from what it chases and how long
// it needs at its speed, rewritten when a shown figure changes.

#include "minis/distbyspeed.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/Handle.h"
#include "platform/ui/Text.h"

class ChaseStatus final : public engine::Behaviour {
  ENGINE_COMPONENT(ChaseStatus)
 public:
  engine::Handle<distbyspeed> chase;
  engine::Handle<engine::Text> status;

  void Update() override;

 private:
  engine::Fresh<int> m_Shown;  // tenths of a unit and of a second, packed; 0 before the first
};
