/*
 * Picks a random variant on state entry: with count 3 the parameter becomes 0, 1 or 2.
 */
#include "character/RandomAnimation.h"

#include "platform/animation/Animator.h"
#include "platform/app/Random.h"

void RandomAnimation::OnStateEnter(engine::Animator& animator,
                                   const engine::AnimatorStateInfo& stateInfo, int layerIndex) {
  (void)stateInfo;
  (void)layerIndex;
  animator.SetInteger(parameter, engine::Random::Range(0, count));
}
