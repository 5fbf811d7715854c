#pragma once
// What an animator reports about the current state of a layer, and the clip it plays.

#include <string_view>

namespace engine {

class AnimationClip;

struct AnimatorStateInfo {
  int fullPathHash = 0;   // identifier of "Layer Name.State Name"
  int shortNameHash = 0;  // identifier of "State Name"
  // Time in the state in units of its length: 0 at entry, 1 after one length; it keeps
  // growing past 1 (looping or not). The fraction is the place in the current loop.
  float normalizedTime = 0;
  float length = 0;           // seconds of the state's clip at speed 1 (1 without a clip)
  float speed = 1;            // the state's speed
  float speedMultiplier = 1;  // value of its speed parameter (1 without one)
  bool loop = false;

  // True for the state's short name or its "Layer.State" path.
  bool IsName(std::string_view name) const;
};

struct AnimatorClipInfo {
  AnimationClip* clip = nullptr;  // never null in a list returned by the animator
  float weight = 1;
};

}  // namespace engine
