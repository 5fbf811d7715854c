/*
 * Appends a condition to a transition, keeping the parameter's identifier beside its name.
 */
#include "platform/animation/AnimatorStateTransition.h"

#include "platform/animation/Animator.h"

namespace engine {

void AnimatorStateTransition::AddCondition(AnimatorConditionMode mode, float threshold, std::string parameter) {
  AnimatorCondition c;
  c.mode = mode;
  c.threshold = threshold;
  // Must come before the next line, which moves the string away.
  c.parameterHash = Animator::StringToHash(parameter);
  c.parameter = std::move(parameter);
  conditions.push_back(std::move(c));
}

}  // namespace engine
