#pragma once
// A clip: curves that animate the local position, euler angles (degrees) and scale of
// transforms named by a path below the animated object ("" is the object itself, "a/b" a
// grandchild). A shared data asset: every animator and player that plays it reads the same
// curves. Its length is at least the time of its last key.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationCurve.h"
#include "platform/assets/Asset.h"

namespace engine {

enum class AnimatedProperty : uint8_t {
  LocalPositionX, LocalPositionY, LocalPositionZ,
  LocalEulerX, LocalEulerY, LocalEulerZ,
  LocalScaleX, LocalScaleY, LocalScaleZ,
};
constexpr int kAnimatedPropertyCount = 9;

class AnimationClip final : public Asset {
 public:
  struct Curve {
    std::string path;
    AnimatedProperty property;
    AnimationCurve curve;
  };

  explicit AnimationClip(std::string name = "AnimationClip");

  // Seconds. Setting a length shorter than the last key keeps the last key's time.
  float length() const { return m_Length; }
  void setLength(float seconds);
  // A looping clip starts over at its end; another holds its last pose.
  bool isLooping() const { return m_Looping; }
  void setLooping(bool looping) { m_Looping = looping; }

  // Replaces any curve of the same path and property.
  void SetCurve(std::string path, AnimatedProperty property, AnimationCurve curve);
  // By property name: "localPosition.x", "localEulerAngles.y", "localScale.z" and so on. An
  // unknown name is refused with a warning line (false).
  bool SetCurve(std::string path, std::string_view propertyName, AnimationCurve curve);
  const std::vector<Curve>& curves() const { return m_Curves; }

  // Clip time for a play time in seconds: wrapped for a looping clip, clamped otherwise.
  float WrapTime(float seconds) const;
  // Bumped by every change of the curves, so that bound players rebind.
  uint32_t version() const { return m_Version; }

 private:
  std::vector<Curve> m_Curves;
  float m_Length = 0;
  float m_SetLength = 0;
  bool m_Looping = false;
  uint32_t m_Version = 1;
};

}  // namespace engine
