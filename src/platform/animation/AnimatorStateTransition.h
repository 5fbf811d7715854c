#pragma once
// A transition to another state, from one state or from any state of a layer. It fires when
// all its conditions hold and, with `hasExitTime`, the state's normalized time reaches
// `exitTime` (below 1: at that point of every loop; from 1 on: once the time is past it).
// A transition with neither conditions nor an exit time never fires. Firing consumes the
// triggers its conditions test. Transitions switch at once (no cross-fade).

#include <string>
#include <vector>

namespace engine {

class AnimatorState;

enum class AnimatorConditionMode {
  If,        // bool or trigger set
  IfNot,     // bool not set
  Greater,   // float or int above the threshold
  Less,      // float or int below the threshold
  Equals,    // int equal to the threshold
  NotEqual,  // int not equal to the threshold
};

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  std::string parameter;
  int parameterHash = 0;
  float threshold = 0;
};

class AnimatorStateTransition {
 public:
  AnimatorState* destinationState = nullptr;  // null: the transition never fires
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;  // normalized time of the source state
  float offset = 0;    // normalized time the destination starts at
  // From-any-state transitions only: whether it may fire while its destination is current
  // (restarting it). Off by default, so a held bool does not restart the state every frame.
  bool canTransitionToSelf = false;

  void AddCondition(AnimatorConditionMode mode, float threshold, std::string parameter);
};

}  // namespace engine
