#pragma once
// A screen state that only records that it was entered and left, standing in for a state
// the game does not have yet or that a test does not exercise (the loadout, the game over).

#include <string>

#include "flow/AState.h"

namespace testing_support {

class FakeState final : public AState {
  ENGINE_COMPONENT(FakeState)
 public:
  std::string stateName = "Fake";
  int entered = 0;
  int left = 0;
  std::string enteredFrom;  // the name of the state it was last entered from ("" for none)

  void Enter(AState* from) override {
    ++entered;
    enteredFrom = from ? from->GetName() : std::string();
  }
  void Exit(AState* to) override {
    (void)to;
    ++left;
  }
  void Tick() override {}
  std::string GetName() const override { return stateName; }
};

}  // namespace testing_support
