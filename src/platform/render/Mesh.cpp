#include "platform/render/Mesh.h"

#include <cmath>

#include "platform/app/Debug.h"

namespace engine {

Mesh::Mesh(std::string name) : Asset(std::move(name)) {}

void Mesh::setVertices(std::span<const Vector3> v) {
  m_Vertices.assign(v.begin(), v.end());
  ++m_Version;
}
void Mesh::setNormals(std::span<const Vector3> n) {
  m_Normals.assign(n.begin(), n.end());
  ++m_Version;
}
void Mesh::setUv(std::span<const Vector2> uv) {
  m_Uv.assign(uv.begin(), uv.end());
  ++m_Version;
}
void Mesh::setColors(std::span<const Color> c) {
  m_Colors.assign(c.begin(), c.end());
  ++m_Version;
}

std::vector<uint32_t> Mesh::triangles() const {
  std::vector<uint32_t> all;
  // Summing the sizes first lets the joined list be filled with a single allocation.
  all.reserve(static_cast<size_t>(indexCount()));
  for (const auto& s : m_SubMeshes) all.insert(all.end(), s.begin(), s.end());
  return all;
}

int Mesh::indexCount() const {
  size_t n = 0;
  for (const auto& s : m_SubMeshes) n += s.size();
  return static_cast<int>(n);
}

bool Mesh::ValidIndices(std::span<const uint32_t> indices) const {
  // An empty list passes, which is how a sub-mesh can be emptied; 7 indices fail because the last
  // triangle would be incomplete.
  if (indices.size() % 3 != 0) {
    Debug::LogError("Mesh: the triangle index count " + std::to_string(indices.size()) +
                        " is not a multiple of 3.",
                    this);
    return false;
  }
  for (uint32_t i : indices)
    if (i >= m_Vertices.size()) {
      Debug::LogError("Mesh: triangle index " + std::to_string(i) + " is out of bounds (" +
                          std::to_string(m_Vertices.size()) + " vertices).",
                      this);
      return false;
    }
  return true;
}

void Mesh::setTriangles(std::span<const uint32_t> indices) {
  // Validation comes before any write, so a rejected list leaves the old triangles and the version
  // untouched.
  if (!ValidIndices(indices)) return;
  m_SubMeshes.resize(1);
  m_SubMeshes[0].assign(indices.begin(), indices.end());
  ++m_Version;
}

void Mesh::setSubMeshCount(int count) {
  // At least one sub-mesh is kept, so sub-mesh 0 exists even for a count of zero or less.
  m_SubMeshes.resize(static_cast<size_t>(std::max(1, count)));
  ++m_Version;
}

const std::vector<uint32_t>& Mesh::GetTriangles(int subMesh) const {
  // Static, so that the reference handed out for a bad index outlives the call.
  static const std::vector<uint32_t> kEmpty;
  if (subMesh < 0 || subMesh >= subMeshCount()) {
    Debug::LogError("Mesh: sub-mesh " + std::to_string(subMesh) + " does not exist.", this);
    return kEmpty;
  }
  return m_SubMeshes[static_cast<size_t>(subMesh)];
}

void Mesh::SetTriangles(std::span<const uint32_t> indices, int subMesh) {
  if (subMesh < 0 || subMesh >= subMeshCount()) {
    Debug::LogError("Mesh: sub-mesh " + std::to_string(subMesh) + " does not exist.", this);
    return;
  }
  if (!ValidIndices(indices)) return;
  m_SubMeshes[static_cast<size_t>(subMesh)].assign(indices.begin(), indices.end());
  ++m_Version;
}

void Mesh::RecalculateNormals() {
  // Starts each sum at zero and also makes the normals as long as the vertices. Indices are not
  // checked again here; they must still lie below the vertex count.
  m_Normals.assign(m_Vertices.size(), Vector3(0));
  for (const auto& s : m_SubMeshes) {
    // For (0,0,0), (0,1,0), (1,0,0) the cross product is (0,0,-1): the face looks towards -z, and
    // its length 1 is twice the area 0.5.
    for (size_t i = 0; i + 2 < s.size(); i += 3) {
      const Vector3& a = m_Vertices[s[i]];
      const Vector3& b = m_Vertices[s[i + 1]];
      const Vector3& c = m_Vertices[s[i + 2]];
      // Clockwise front faces in a left-handed frame: (b - a) x (c - a) points out of the
      // front. Its length is twice the area, which weights larger faces more.
      const Vector3 n = glm::cross(b - a, c - a);
      m_Normals[s[i]] += n;
      m_Normals[s[i + 1]] += n;
      m_Normals[s[i + 2]] += n;
    }
  }
  for (auto& n : m_Normals) {
    const float len = glm::length(n);
    // The sum is near zero for unused vertices, degenerate triangles or faces that cancel out;
    // dividing by it would give NaN or unstable directions.
    n = len > 1e-12f ? n / len : Vector3(0, 1, 0);
  }
  ++m_Version;
}

void Mesh::RecalculateBounds() {
  if (m_Vertices.empty()) {
    m_Bounds = Bounds();
    return;
  }
  // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
  Vector3 lo = m_Vertices[0], hi = m_Vertices[0];
  for (const auto& v : m_Vertices) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  m_Bounds.SetMinMax(lo, hi);
}

void Mesh::Clear() {
  m_Vertices.clear();
  m_Normals.clear();
  m_Uv.clear();
  m_Colors.clear();
  m_SubMeshes.assign(1, {});
  m_Bounds = Bounds();
  ++m_Version;
}

}  // namespace engine
