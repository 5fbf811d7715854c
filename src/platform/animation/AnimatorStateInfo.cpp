/*
 * Matches a name against a state by comparing its hash with both stored identifiers.
 */
#include "platform/animation/AnimatorStateInfo.h"

#include "platform/animation/Animator.h"

namespace engine {

bool AnimatorStateInfo::IsName(std::string_view name) const {
  const int h = Animator::StringToHash(name);
  return h == shortNameHash || h == fullPathHash;
}

}  // namespace engine
