#pragma once
// A triangle mesh kept on the CPU; the window backend uploads it.
//
// Vertex streams (positions, normals, texture coordinates, colours) run in parallel: stream
// i describes vertex i. Normals, uv and colors are optional (empty) or as long as vertices;
// a stream of another length is ignored by the backend and by RecalculateNormals' callers.
// Triangles are index triples into the vertex list, clockwise when seen from the front (the
// left-handed convention of this engine: y up, z forward, x right), grouped in sub-meshes
// (one material each). Every change bumps version() so the backend knows to re-upload.
//
// Held through std::shared_ptr (MeshPtr): a mesh holder and a collision volume may share
// one mesh.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/assets/Asset.h"
#include "platform/core/Math.h"
#include "platform/render/Bounds.h"
#include "platform/render/Color.h"

namespace engine {

class Mesh : public Asset {
 public:
  explicit Mesh(std::string name = "Mesh");
  static std::shared_ptr<Mesh> Create(std::string name = "Mesh") {
    return std::make_shared<Mesh>(std::move(name));
  }

  // ---- vertex streams ----
  const std::vector<Vector3>& vertices() const { return m_Vertices; }
  const std::vector<Vector3>& normals() const { return m_Normals; }
  const std::vector<Vector2>& uv() const { return m_Uv; }
  const std::vector<Color>& colors() const { return m_Colors; }
  int vertexCount() const { return static_cast<int>(m_Vertices.size()); }
  // Setting the positions keeps the other streams; RecalculateBounds is the caller's to call
  // (as when building a mesh stream by stream).
  void setVertices(std::span<const Vector3> v);
  void setNormals(std::span<const Vector3> n);
  void setUv(std::span<const Vector2> uv);
  void setColors(std::span<const Color> c);

  // ---- triangles ----
  // All indices of every sub-mesh, in sub-mesh order.
  std::vector<uint32_t> triangles() const;
  // Replaces all triangles with one sub-mesh. Indices must be below vertexCount() and the
  // count a multiple of 3; otherwise the call logs an error and changes nothing.
  void setTriangles(std::span<const uint32_t> indices);
  int subMeshCount() const { return static_cast<int>(m_SubMeshes.size()); }
  // Grows with empty sub-meshes or drops the last ones.
  void setSubMeshCount(int count);
  const std::vector<uint32_t>& GetTriangles(int subMesh) const;
  // Same checks as setTriangles; a sub-mesh index out of range is logged and ignored.
  void SetTriangles(std::span<const uint32_t> indices, int subMesh);
  int indexCount() const;

  // ---- derived data ----
  // Smooth normals: each vertex gets the normalised sum of the area-weighted normals of the
  // triangles that use it (vertices are not merged by position, so split vertices stay
  // faceted). A vertex used by no triangle gets (0, 1, 0).
  void RecalculateNormals();
  // The box around every vertex; an empty mesh has a zero box at the origin.
  void RecalculateBounds();
  const Bounds& bounds() const { return m_Bounds; }
  void setBounds(const Bounds& b) { m_Bounds = b; }

  // Removes every vertex and triangle (one empty sub-mesh remains).
  void Clear();

  // Bumped by every change of a stream or of the triangles.
  uint32_t version() const { return m_Version; }
  void MarkModified() { ++m_Version; }

 private:
  bool ValidIndices(std::span<const uint32_t> indices) const;
  std::vector<Vector3> m_Vertices;
  std::vector<Vector3> m_Normals;
  std::vector<Vector2> m_Uv;
  std::vector<Color> m_Colors;
  std::vector<std::vector<uint32_t>> m_SubMeshes{1};
  Bounds m_Bounds;
  uint32_t m_Version = 1;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace engine
