#pragma once
// A state of an animator controller layer: a name, the clip it plays (its `motion`, may be
// null: then it lasts 1 second and poses nothing), a playback speed, optionally multiplied by
// a float parameter, its outgoing transitions in priority order and its behaviours.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorStateTransition.h"
#include "platform/animation/StateMachineBehaviour.h"

namespace engine {

class AnimationClip;

class AnimatorState {
 public:
  AnimatorState(std::string name, std::string_view layerName, int layer, int index);

  const std::string& name() const { return m_Name; }
  int nameHash() const { return m_NameHash; }          // of "Name"
  int fullPathHash() const { return m_FullPathHash; }  // of "Layer Name.Name"
  int layer() const { return m_Layer; }
  int index() const { return m_Index; }

  std::shared_ptr<AnimationClip> motion;
  float speed = 1;
  // Multiplies `speed` by the float parameter named here; an unknown name multiplies by 1.
  void SetSpeedParameter(std::string parameter);
  bool speedParameterActive() const { return m_SpeedParameterActive; }
  const std::string& speedParameter() const { return m_SpeedParameter; }
  int speedParameterHash() const { return m_SpeedParameterHash; }

  // A transition to `destination`, which must be a state of the same layer (otherwise an
  // error line is logged and the transition, kept so that callers can go on, never fires).
  AnimatorStateTransition* AddTransition(AnimatorState* destination, bool hasExitTime = false);
  const std::vector<std::unique_ptr<AnimatorStateTransition>>& transitions() const { return m_Transitions; }

  template <class T, class... Args>
  T* AddStateMachineBehaviour(Args&&... args) {
    auto b = std::make_shared<T>(std::forward<Args>(args)...);
    T* raw = b.get();
    m_Behaviours.push_back(std::move(b));
    return raw;
  }
  const std::vector<std::shared_ptr<StateMachineBehaviour>>& behaviours() const { return m_Behaviours; }

 private:
  std::string m_Name;
  int m_NameHash;
  int m_FullPathHash;
  int m_Layer;
  int m_Index;
  std::string m_SpeedParameter;
  int m_SpeedParameterHash = 0;
  bool m_SpeedParameterActive = false;
  std::vector<std::unique_ptr<AnimatorStateTransition>> m_Transitions;
  std::vector<std::shared_ptr<StateMachineBehaviour>> m_Behaviours;
};

}  // namespace engine
