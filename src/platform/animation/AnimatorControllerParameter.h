#pragma once
// A parameter of an animator controller: its name, the identifier made from it
// (Animator::StringToHash) and its kind with the value every animator starts with.

#include <string>

namespace engine {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
  std::string name;
  int nameHash = 0;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;  // bools only; triggers always start unset
};

}  // namespace engine
