#pragma once
// An animator controller: a shared data asset with parameters and layers of states and
// transitions. Build it once (content), then give it to any number of Animators; each
// animator keeps its own parameter values and current states. Adding parameters, layers or
// states resets the animators that use it at their next step.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorControllerLayer.h"
#include "platform/animation/AnimatorControllerParameter.h"
#include "platform/assets/Asset.h"

namespace engine {

class AnimationClip;

class AnimatorController final : public Asset {
 public:
  // Starts with one layer, "Base Layer".
  explicit AnimatorController(std::string name = "AnimatorController");

  // ---- parameters ----
  // A second parameter of the same name is refused with a warning line.
  void AddParameter(std::string name, AnimatorControllerParameterType type);
  void AddBool(std::string name, bool defaultValue = false);
  void AddFloat(std::string name, float defaultValue = 0);
  void AddInteger(std::string name, int defaultValue = 0);
  void AddTrigger(std::string name);
  const std::vector<AnimatorControllerParameter>& parameters() const { return m_Parameters; }
  // Index of the parameter with this identifier, or -1.
  int FindParameter(int nameHash) const;

  // ---- layers and states ----
  int AddLayer(std::string name);  // its index
  int layerCount() const { return static_cast<int>(m_Layers.size()); }
  // Null for an index out of range.
  AnimatorControllerLayer* layer(int index);
  const AnimatorControllerLayer* layer(int index) const;
  // A state in `layer`; the first one of a layer is its default state. A second state of the
  // same name in a layer is refused with an error line and the existing one returned; a bad
  // layer index gives null.
  AnimatorState* AddState(std::string name, std::shared_ptr<AnimationClip> motion = nullptr, int layer = 0);
  void SetDefaultState(AnimatorState* state);
  // A transition from any state of the destination's layer. A null destination gives an
  // error line and a transition that never fires.
  AnimatorStateTransition* AddAnyStateTransition(AnimatorState* destination);
  // By name, or by identifier of the short name or of "Layer.Name"; null / -1 when missing.
  AnimatorState* FindState(std::string_view name, int layer = 0) const;
  int FindStateIndex(int hash, int layer) const;

  // Bumped by every change of parameters, layers or states.
  uint32_t version() const { return m_Version; }

 private:
  std::vector<AnimatorControllerParameter> m_Parameters;
  std::vector<AnimatorControllerLayer> m_Layers;
  uint32_t m_Version = 1;
};

}  // namespace engine
