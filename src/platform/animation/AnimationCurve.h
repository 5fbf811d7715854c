#pragma once
// A value over time: keyframes joined by straight lines. Before the first key the first
// value holds, after the last key the last value; an empty curve is 0 everywhere.

#include <initializer_list>
#include <vector>

namespace engine {

struct Keyframe {
  float time = 0;  // seconds
  float value = 0;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  AnimationCurve(std::initializer_list<Keyframe> keys);
  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);

  // Keeps the keys in time order; a key at the time of an existing one replaces it.
  void AddKey(float time, float value);
  float Evaluate(float time) const;

  const std::vector<Keyframe>& keys() const { return m_Keys; }
  int length() const { return static_cast<int>(m_Keys.size()); }
  // Time of the last key (0 for an empty curve).
  float endTime() const { return m_Keys.empty() ? 0 : m_Keys.back().time; }

 private:
  std::vector<Keyframe> m_Keys;
};

}  // namespace engine
