#pragma once
// A half line: origin and unit direction, in world units.

#include "platform/core/Math.h"

namespace engine {

struct Ray {
  Vector3 origin{0, 0, 0};
  Vector3 direction{0, 0, 1};  // unit length

  Ray() = default;
  // `dir` is normalised; a zero direction becomes +z.
  Ray(const Vector3& o, const Vector3& dir) : origin(o) {
    const float len = glm::length(dir);
    direction = len > 0 ? dir / len : Vector3(0, 0, 1);
  }
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
