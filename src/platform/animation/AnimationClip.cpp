#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Debug.h"

namespace engine {

AnimationClip::AnimationClip(std::string name) : Asset(std::move(name)) {}

void AnimationClip::setLength(float seconds) {
  // The requested length is kept apart from the effective one: ask for 1 s with a last key at 3 s
  // and the length is 3, yet clearing the curves brings it back to 1. Negative requests become 0.
  m_SetLength = seconds > 0 ? seconds : 0;
  float last = 0;
  for (const Curve& c : m_Curves) last = std::max(last, c.curve.endTime());
  m_Length = std::max(m_SetLength, last);
}

void AnimationClip::SetCurve(std::string path, AnimatedProperty property, AnimationCurve curve) {
  auto it = std::find_if(m_Curves.begin(), m_Curves.end(),
                         [&](const Curve& c) { return c.path == path && c.property == property; });
  if (it != m_Curves.end())
    it->curve = std::move(curve);
  else
    m_Curves.push_back(Curve{std::move(path), property, std::move(curve)});
  setLength(m_SetLength);
  ++m_Version;
}

bool AnimationClip::SetCurve(std::string path, std::string_view propertyName, AnimationCurve curve) {
  // The order must match AnimatedProperty, because the index found is cast straight to that enum.
  static constexpr std::string_view kNames[kAnimatedPropertyCount] = {
      "localPosition.x",    "localPosition.y",    "localPosition.z",
      "localEulerAngles.x", "localEulerAngles.y", "localEulerAngles.z",
      "localScale.x",       "localScale.y",       "localScale.z"};
  for (int i = 0; i < kAnimatedPropertyCount; ++i) {
    if (kNames[i] != propertyName) continue;
    SetCurve(std::move(path), static_cast<AnimatedProperty>(i), std::move(curve));
    return true;
  }
  Debug::LogWarning("Animation clip '" + name() + "' cannot animate '" + std::string(propertyName) +
                        "'; the curve was not added.",
                    this);
  return false;
}

float AnimationClip::WrapTime(float seconds) const {
  // A clip without length has only time 0; this also keeps fmod from dividing by zero.
  if (m_Length <= 0) return 0;
  if (m_Looping) {
    float t = std::fmod(seconds, m_Length);
    // fmod keeps the sign of its input: with length 2, -0.5 stays -0.5 and becomes 1.5 here.
    return t < 0 ? t + m_Length : t;
  }
  return std::clamp(seconds, 0.0f, m_Length);
}

}  // namespace engine
