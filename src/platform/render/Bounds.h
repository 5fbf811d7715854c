#pragma once
// Axis-aligned boxes: the type is the one collision volumes report (physics/Bounds.h), so a
// renderer's bounds and a collider's are the same thing. Here: placing a local box in the
// world.

#include <cmath>

#include "platform/core/Math.h"
#include "platform/physics/Bounds.h"

namespace engine {

// The world box around local box `b` placed by `m` (the box around all eight transformed
// corners, computed from the matrix's absolute values).
inline Bounds TransformBounds(const Bounds& b, const Matrix4x4& m) {
  Bounds out;
  out.center = Vector3(m * Vector4(b.center, 1.0f));
  Vector3 e(0);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) e[i] += std::abs(m[j][i]) * b.extents[j];
  out.extents = e;
  return out;
}

}  // namespace engine
