/*
 * Stores a polyline's points and derives world positions and a bounding box from them. Points are
 * kept as given; useWorldSpace is consulted only when WorldPosition reads them, so flipping it
 * reinterprets the stored points. The box is computed afresh on each call.
 */
#include "platform/render/LineRenderer.h"

#include <algorithm>
#include <string>

#include "platform/app/Debug.h"
#include "platform/core/Transform.h"

namespace engine {

void LineRenderer::setPositionCount(int count) {
  m_Positions.resize(static_cast<size_t>(std::max(0, count)), Vector3(0));
}

void LineRenderer::SetPosition(int index, const Vector3& p) {
  if (index < 0 || index >= positionCount()) {
    Debug::LogError("LineRenderer.SetPosition: index " + std::to_string(index) +
                        " is out of bounds (" + std::to_string(positionCount()) + " points).",
                    this);
    return;
  }
  m_Positions[static_cast<size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return Vector3(0);
  return m_Positions[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(const std::vector<Vector3>& points) {
  m_Positions.assign(points.begin(), points.end());
}

Vector3 LineRenderer::WorldPosition(int index) const {
  const Vector3 p = GetPosition(index);
  return useWorldSpace ? p : transform()->TransformPoint(p);
}

Bounds LineRenderer::bounds() const {
  // With no points, WorldPosition(0) would fall back to a zero point, so the box collapses onto
  // the object instead.
  if (m_Positions.empty()) return Bounds(transform()->position(), Vector3(0));
  Vector3 lo = WorldPosition(0), hi = lo;
  for (int i = 1; i < positionCount(); ++i) {
    const Vector3 p = WorldPosition(i);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  // The strip reaches half its width to either side of the line: widths 1 and 3 pad the box by
  // 1.5.
  const float pad = std::max(startWidth, endWidth) * 0.5f;
  Bounds b;
  b.SetMinMax(lo - Vector3(pad), hi + Vector3(pad));
  return b;
}

}  // namespace engine
