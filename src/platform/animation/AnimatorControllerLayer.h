#pragma once
// One layer of an animator controller: its own state machine (states, the state it starts
// in, transitions from any state). Layers are posed in order; a later layer overrides the
// properties it animates.

#include <memory>
#include <string>
#include <vector>

#include "platform/animation/AnimatorState.h"

namespace engine {

struct AnimatorControllerLayer {
  std::string name;
  std::vector<std::unique_ptr<AnimatorState>> states;  // index = AnimatorState::index()
  std::vector<std::unique_ptr<AnimatorStateTransition>> anyStateTransitions;  // checked first
  int defaultState = -1;  // the first state added unless set; -1 while there is none
};

}  // namespace engine
