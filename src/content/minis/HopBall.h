#pragma once
// A ball's little state machine for the jump relay: on the event "jump", when it stands on
// the floor and is more than a pad's half width from the pad, it hops toward the pad.

#include <string_view>

#include "minis/ScriptStateMachine.h"
#include "platform/core/Fresh.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

class HopBall final : public ScriptStateMachine {
  ENGINE_COMPONENT(HopBall)
 public:
  engine::Handle<engine::Transform> pad;
  float floorY = 0.5f;   // the ball's height when it stands on the floor
  float hopUp = 5.0f;    // world units per second upward
  float hopAcross = 2.5f;
  float reach = 1.0f;    // close enough: it stays put

  void Start() override { m_Body = GetComponent<engine::Rigidbody>(); }
  void OnEvent(std::string_view eventName) override;
  int hops() const { return *m_Hops; }

 private:
  engine::Fresh<engine::Rigidbody*> m_Body;
  engine::Fresh<int> m_Hops;
};
