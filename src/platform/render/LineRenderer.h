#pragma once
// A polyline drawn as a camera-facing strip through its points (the bow's predicted path).
// Points are in world space unless useWorldSpace is false (then in the object's local
// space). The width and colour run linearly from the first point to the last.

#include <vector>

#include "platform/render/Renderer.h"

namespace engine {

class LineRenderer final : public Renderer {
  ENGINE_COMPONENT(LineRenderer)
 public:
  LineRenderer() = default;
  LineRenderer(const LineRenderer& o) = default;

  RendererKind kind() const override { return RendererKind::Line; }

  int positionCount() const { return static_cast<int>(m_Positions.size()); }
  // New points are placed at the origin; fewer points drop the last ones. Capacity is kept.
  void setPositionCount(int count);
  // Out-of-range indices are logged and ignored.
  void SetPosition(int index, const Vector3& p);
  Vector3 GetPosition(int index) const;
  void SetPositions(const std::vector<Vector3>& points);
  const std::vector<Vector3>& positions() const { return m_Positions; }
  // The point in world space (applies the transform when useWorldSpace is false).
  Vector3 WorldPosition(int index) const;

  bool useWorldSpace = true;
  bool loop = false;  // joins the last point to the first
  float startWidth = 1.0f;
  float endWidth = 1.0f;
  Color startColor = Color::white();
  Color endColor = Color::white();
  void setWidth(float w) { startWidth = endWidth = w; }
  void setColor(const Color& c) { startColor = endColor = c; }

  // Box around every point, grown by half the larger width.
  Bounds bounds() const override;

 private:
  std::vector<Vector3> m_Positions;
};

}  // namespace engine
