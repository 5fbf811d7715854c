/*
 * Keeps keyframes sorted by unique time and reads values between them by linear interpolation.
 * Construction goes through AddKey, whose ordering the binary search in Evaluate depends on.
 */
#include "platform/animation/AnimationCurve.h"

#include <algorithm>

namespace engine {

// The list may be unsorted; of two keys at one time, the later wins.
AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) {
  for (const Keyframe& k : keys) AddKey(k.time, k.value);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  return AnimationCurve{{timeStart, valueStart}, {timeEnd, valueEnd}};
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
  return AnimationCurve{{timeStart, value}, {timeEnd, value}};
}

void AnimationCurve::AddKey(float time, float value) {
  auto it = std::lower_bound(m_Keys.begin(), m_Keys.end(), time,
                             [](const Keyframe& k, float t) { return k.time < t; });
  if (it != m_Keys.end() && it->time == time)
    it->value = value;
  else
    m_Keys.insert(it, Keyframe{time, value});
}

float AnimationCurve::Evaluate(float time) const {
  if (m_Keys.empty()) return 0;
  if (time <= m_Keys.front().time) return m_Keys.front().value;
  if (time >= m_Keys.back().time) return m_Keys.back().value;
  // The checks above leave time strictly between the first and last key, so hi and hi - 1 both
  // exist. Keys (0, 10) and (2, 20) at time 0.5 give u = 0.25 and 12.5.
  auto hi = std::upper_bound(m_Keys.begin(), m_Keys.end(), time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  auto lo = hi - 1;
  const float span = hi->time - lo->time;
  const float u = span > 0 ? (time - lo->time) / span : 1;
  return lo->value + (hi->value - lo->value) * u;
}

}  // namespace engine
