#pragma once
// A convex volume: the convex hull of a mesh's vertex positions, or of a list of points, in
// the Transform's local space. Only convex volumes are supported; a concave mesh is treated
// as its hull. An empty or degenerate point list (fewer than 4 points, or all in a plane)
// still gives a volume: the hull of what is there, possibly flat.
//
// The hull is taken from the mesh when it is set: after editing a shared mesh, set it
// again (setSharedMesh) to reshape the volume.

#include <vector>

#include "platform/physics/Collider.h"
#include "platform/render/Mesh.h"

namespace engine {

class MeshCollider final : public Collider {
  ENGINE_COMPONENT(MeshCollider)
 public:
  MeshCollider() = default;
  explicit MeshCollider(std::vector<Vector3> points) : m_Points(std::move(points)) {}
  explicit MeshCollider(MeshPtr mesh);

  // The mesh the hull comes from; null when built from points.
  const MeshPtr& sharedMesh() const { return m_Mesh; }
  void setSharedMesh(MeshPtr mesh);  // takes the mesh's vertices now
  // The points the hull is built from (the mesh's vertices when a mesh is set).
  const std::vector<Vector3>& points() const { return m_Points; }
  void setPoints(std::vector<Vector3> points);  // forgets the mesh
  bool convex() const { return true; }

 protected:
  btCollisionShape* BuildShape(btCollisionShape* existing, const Vector3& scale) override;
  Vector3 massCenter() const override;
  Bounds ComputeBounds(const Matrix4x4& localToWorld) const override;
  float ApproximateVolume(const Vector3& scale) const override;

 private:
  MeshPtr m_Mesh;
  std::vector<Vector3> m_Points;
  bool m_PointsChanged = true;  // the hull must be rebuilt from m_Points
};

}  // namespace engine
