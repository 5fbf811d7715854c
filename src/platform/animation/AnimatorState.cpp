#include "platform/animation/AnimatorState.h"

#include "platform/animation/Animator.h"
#include "platform/app/Debug.h"

namespace engine {

// The hashes read m_Name, since `name` has been moved from, so m_Name must stay declared before
// them. "Run" in "Base Layer" hashes "Run" and "Base Layer.Run".
AnimatorState::AnimatorState(std::string name, std::string_view layerName, int layer, int index)
    : m_Name(std::move(name)),
      m_NameHash(Animator::StringToHash(m_Name)),
      m_FullPathHash(Animator::StringToHash(std::string(layerName) + "." + m_Name)),
      m_Layer(layer),
      m_Index(index) {}

void AnimatorState::SetSpeedParameter(std::string parameter) {
  // Hashed before the move on the next line takes the string away.
  m_SpeedParameterHash = Animator::StringToHash(parameter);
  m_SpeedParameter = std::move(parameter);
  m_SpeedParameterActive = true;
}

AnimatorStateTransition* AnimatorState::AddTransition(AnimatorState* destination, bool hasExitTime) {
  auto t = std::make_unique<AnimatorStateTransition>();
  if (!destination || destination->layer() != m_Layer)
    Debug::LogError("A transition from state '" + m_Name +
                    "' needs a destination in the same layer; it will never fire.");
  else
    t->destinationState = destination;
  t->hasExitTime = hasExitTime;
  // The vector holds owning pointers, so the address returned below stays valid when the vector
  // grows.
  m_Transitions.push_back(std::move(t));
  return m_Transitions.back().get();
}

}  // namespace engine
