/*
 * Holds the shared description that animators run: parameters, layers, states and any-state
 * transitions. Each Animator copies the parameter defaults and default states into its own run
 * state and compares m_Version to notice changes. Adding a parameter, layer or state, or choosing
 * a default state, therefore bumps the version, and animators using the controller start again
 * from the defaults at their next use. Look-ups return indices that Animator uses for its own
 * parallel arrays.
 */
#include "platform/animation/AnimatorController.h"

#include "platform/animation/AnimationClip.h"
#include "platform/animation/Animator.h"
#include "platform/app/Debug.h"

namespace engine {

// The base layer always exists, so layer 0 is valid and AddAnyStateTransition can rely on
// m_Layers.front().
AnimatorController::AnimatorController(std::string name) : Asset(std::move(name)) { AddLayer("Base Layer"); }

// ---- parameters ----

void AnimatorController::AddParameter(std::string name, AnimatorControllerParameterType type) {
  // Duplicates are found by hash, since that is how parameters are looked up. The first one stays
  // as it is, even if the second has another type.
  const int hash = Animator::StringToHash(name);
  if (FindParameter(hash) >= 0) {
    Debug::LogWarning("Animator controller '" + this->name() + "' already has a parameter '" + name + "'.", this);
    return;
  }
  AnimatorControllerParameter p;
  p.name = std::move(name);
  p.nameHash = hash;
  p.type = type;
  m_Parameters.push_back(std::move(p));
  ++m_Version;
}

void AnimatorController::AddBool(std::string name, bool defaultValue) {
  // A refused duplicate adds nothing, and back() would then be some other parameter, whose default
  // must not be overwritten. The size shows whether one was added.
  const size_t before = m_Parameters.size();
  AddParameter(std::move(name), AnimatorControllerParameterType::Bool);
  if (m_Parameters.size() > before) m_Parameters.back().defaultBool = defaultValue;
}

void AnimatorController::AddFloat(std::string name, float defaultValue) {
  const size_t before = m_Parameters.size();
  AddParameter(std::move(name), AnimatorControllerParameterType::Float);
  if (m_Parameters.size() > before) m_Parameters.back().defaultFloat = defaultValue;
}

void AnimatorController::AddInteger(std::string name, int defaultValue) {
  const size_t before = m_Parameters.size();
  AddParameter(std::move(name), AnimatorControllerParameterType::Int);
  if (m_Parameters.size() > before) m_Parameters.back().defaultInt = defaultValue;
}

void AnimatorController::AddTrigger(std::string name) {
  AddParameter(std::move(name), AnimatorControllerParameterType::Trigger);
}

// The index is also the parameter's place in each animator's values.
int AnimatorController::FindParameter(int nameHash) const {
  for (size_t i = 0; i < m_Parameters.size(); ++i)
    if (m_Parameters[i].nameHash == nameHash) return static_cast<int>(i);
  return -1;
}

// ---- layers and states ----

int AnimatorController::AddLayer(std::string name) {
  AnimatorControllerLayer l;
  l.name = std::move(name);
  // Growing the list can move the layers, so a pointer from layer() must not be kept across this
  // call. States are held by unique_ptr, and pointers to them stay valid.
  m_Layers.push_back(std::move(l));
  ++m_Version;
  return static_cast<int>(m_Layers.size()) - 1;
}

AnimatorControllerLayer* AnimatorController::layer(int index) {
  return index >= 0 && index < layerCount() ? &m_Layers[static_cast<size_t>(index)] : nullptr;
}
const AnimatorControllerLayer* AnimatorController::layer(int index) const {
  return index >= 0 && index < layerCount() ? &m_Layers[static_cast<size_t>(index)] : nullptr;
}

AnimatorState* AnimatorController::AddState(std::string name, std::shared_ptr<AnimationClip> motion, int layerIndex) {
  AnimatorControllerLayer* l = layer(layerIndex);
  if (!l) {
    Debug::LogError("Animator controller '" + this->name() + "' has no layer " + std::to_string(layerIndex) +
                        " for state '" + name + "'.",
                    this);
    return nullptr;
  }
  // The existing state is returned with its own clip; the motion passed in is dropped.
  if (AnimatorState* existing = FindState(name, layerIndex)) {
    Debug::LogError("Animator controller '" + this->name() + "' already has a state '" + name + "' in layer '" +
                        l->name + "'.",
                    this);
    return existing;
  }
  // The index equals the state's position in the list, which Animator::StateAt relies on, so
  // states must not be reordered.
  const int index = static_cast<int>(l->states.size());
  auto s = std::make_unique<AnimatorState>(std::move(name), l->name, layerIndex, index);
  s->motion = std::move(motion);
  l->states.push_back(std::move(s));
  // The first state added to a layer becomes its default until SetDefaultState picks another.
  if (l->defaultState < 0) l->defaultState = index;
  ++m_Version;
  return l->states.back().get();
}

void AnimatorController::SetDefaultState(AnimatorState* state) {
  if (!state) return;
  if (AnimatorControllerLayer* l = layer(state->layer())) {
    l->defaultState = state->index();
    ++m_Version;
  }
}

// The transition is stored in its destination's layer, because the animator looks up the
// destination's index in the layer it is stepping. The version is not bumped: animators read this
// list afresh at each step, so running ones see the addition without a restart.
AnimatorStateTransition* AnimatorController::AddAnyStateTransition(AnimatorState* destination) {
  AnimatorControllerLayer* l = destination ? layer(destination->layer()) : nullptr;
  auto t = std::make_unique<AnimatorStateTransition>();
  if (!l) {
    // Kept (in the base layer, never firing) so that the caller can go on.
    Debug::LogError("A transition from any state needs a destination state; it will never fire.", this);
    l = &m_Layers.front();
  } else {
    t->destinationState = destination;
  }
  l->anyStateTransitions.push_back(std::move(t));
  return l->anyStateTransitions.back().get();
}

AnimatorState* AnimatorController::FindState(std::string_view name, int layerIndex) const {
  const AnimatorControllerLayer* l = layer(layerIndex);
  if (!l) return nullptr;
  for (const auto& s : l->states)
    if (s->name() == name) return s.get();
  return nullptr;
}

// Accepts the hash of the short name or of the full path, and the first match in the order of
// adding wins. A bad layer gives -1, like an unknown state.
int AnimatorController::FindStateIndex(int hash, int layerIndex) const {
  const AnimatorControllerLayer* l = layer(layerIndex);
  if (!l) return -1;
  for (const auto& s : l->states)
    if (s->nameHash() == hash || s->fullPathHash() == hash) return s->index();
  return -1;
}

}  // namespace engine
