#pragma once
// The switches station's status line while the seat rides: what the set-up steps did (the
// analytics and social-network SDKs, fb and ga) and the screen's size.

#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/Handle.h"
#include "platform/ui/Text.h"

class SeatControl;

class SetupStatus final : public engine::Behaviour {
  ENGINE_COMPONENT(SetupStatus)
 public:
  engine::Handle<engine::Text> status;
  engine::Handle<SeatControl> seat;  // its messages win while the seat is free

  void OnEnable() override { m_Shown.reset(); }
  void Update() override;

 private:
  struct Shown {
    bool any = false;  // a line has been written
    bool analytics = false, social = false;
    int returns = 0, width = 0, height = 0;
    bool operator==(const Shown&) const = default;
  };
  engine::Fresh<Shown> m_Shown;
};
