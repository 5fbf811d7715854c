#pragma once
// A state that only stands in for one of the runner's screens under its name, in a scene
// whose runs are not the player's (a replay, the title's demo): the run state switches to
// "GameOver" or "Loadout" as usual when the run ends, and this state just takes the stack
// (the result screen and the loadout, with their saves and high scores, have no part in
// such a run). It counts how often it was entered.

#include <cstdint>
#include <string>

#include "flow/AState.h"
#include "platform/core/Fresh.h"

class StandInState final : public AState {
  ENGINE_COMPONENT(StandInState)
 public:
  std::string name;  // the state it stands in for

  void Enter(AState* from) override {
    (void)from;
    ++*m_Entered;
  }
  void Exit(AState* to) override { (void)to; }
  void Tick() override {}
  std::string GetName() const override { return name; }
  int32_t entered() const { return *m_Entered; }

 private:
  engine::Fresh<int32_t> m_Entered;
};
