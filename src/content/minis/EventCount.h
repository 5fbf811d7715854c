#pragma once
// The hop station's status line: how many "jump" events the relay has sent so far.

#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/Handle.h"
#include "platform/ui/Text.h"

class EventCount final : public engine::Behaviour {
  ENGINE_COMPONENT(EventCount)
 public:
  engine::Handle<engine::Text> status;

  void OnEnable() override;
  void Update() override;

 private:
  engine::Fresh<size_t> m_From;   // the event count when the station opened
  engine::Fresh<size_t> m_Shown;  // + 1; 0 before the first
};
