#pragma once
// On a state of a character's animation controller: when the state is entered, the integer
// parameter `parameter` gets a random variant 0..count-1 (drawn from the global generator,
// so a seeded run stays repeatable). One instance serves every animator using the
// controller.

#include <cstdint>
#include <string>

#include "platform/animation/StateMachineBehaviour.h"

class RandomAnimation final : public engine::StateMachineBehaviour {
 public:
  RandomAnimation() = default;
  RandomAnimation(std::string parameterName, int32_t variants)
      : parameter(std::move(parameterName)), count(variants) {}

  std::string parameter;  // an integer parameter of the controller
  int32_t count = 0;      // number of variants

  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                    int layerIndex) override;
};
