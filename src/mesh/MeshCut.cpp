#include "mesh/MeshCut.h"

#include <cmath>

using engine::Matrix4x4;
using engine::Vector3;
using engine::Vector4;

namespace {

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Turns a polygon of the cut into triangles facing along `facing` and appends them to
// `out`; false when it has fewer than 3 points.
bool Fan(const Vector3* p, int count, const Vector3& facing, std::vector<MeshCut::Triangle>& out) {
  if (count < 3) return false;
  if (count == 3) {
    MeshCut::Triangle t{p[1], p[0], p[2]};
    t.matchDirection(facing);
    out.push_back(t);
    return true;
  }
  // A quad is two cut points and two corners. The sign of k picks the diagonal from p0 (to
  // p2 or to p3); on a long thin triangle it can pick the quad's side instead, and the two
  // triangles would then overlap and leave a hole. A diagonal is one only when it has the
  // other two points on either side of it: when the chosen one does not and the other
  // does, the other is taken.
  const float k = glm::dot(p[0] - p[1], p[2] - p[3]);
  auto splits = [&](const Vector3& across, const Vector3& left, const Vector3& right) {
    const float a = glm::dot(glm::cross(across - p[0], left - p[0]), facing);
    const float b = glm::dot(glm::cross(across - p[0], right - p[0]), facing);
    return (a < 0.0f && b > 0.0f) || (a > 0.0f && b < 0.0f);
  };
  bool viaP2 = k < 0.0f;
  if (viaP2 && !splits(p[2], p[1], p[3]) && splits(p[3], p[1], p[2]))
    viaP2 = false;
  else if (!viaP2 && !splits(p[3], p[1], p[2]) && splits(p[2], p[1], p[3]))
    viaP2 = true;
  MeshCut::Triangle a, b;
  if (viaP2) {
    a = {p[0], p[3], p[2]};
    b = {p[0], p[2], p[1]};
  } else {
    a = {p[0], p[2], p[3]};
    b = {p[0], p[3], p[1]};
  }
  a.matchDirection(facing);
  b.matchDirection(facing);
  out.push_back(a);
  out.push_back(b);
  return true;
}

}  // namespace

MeshCut::Plane MeshCut::Plane::Through(const Vector3& a, const Vector3& b, const Vector3& c) {
  Plane p;
  p.normal = glm::normalize(glm::cross(b - a, c - a));
  p.d = -glm::dot(p.normal, a);
  return p;
}

const char* MeshCut::Describe(Problem problem) {
  switch (problem) {
    case Problem::None: return "no problem";
    case Problem::NoTriangles: return "the mesh has no triangles";
    case Problem::BadIndexCount: return "the triangle index count is not a multiple of 3";
    case Problem::IndexOutOfRange: return "a triangle index is out of range";
    case Problem::NonFinitePosition: return "a vertex position is not a finite number";
    case Problem::NoPlane: return "the cutting plane is not finite";
    case Problem::CornerOnPlane: return "the plane runs through a corner of a triangle";
  }
  return "unknown problem";
}

MeshCut::Outcome MeshCut::Fail(Problem p) {
  m_SideA.clear();
  m_SideB.clear();
  m_CutPoints.clear();
  m_CapTriangles = 0;
  m_Problem = p;
  m_Outcome = Outcome::Abandoned;
  return m_Outcome;
}

MeshCut::Outcome MeshCut::Cut(std::span<const Vector3> vertices, std::span<const uint32_t> indices,
                              const Matrix4x4& localToWorld, const Plane& plane) {
  m_SideA.clear();
  m_SideB.clear();
  m_CutPoints.clear();
  m_CapTriangles = 0;
  m_Problem = Problem::None;
  m_Plane = plane;

  if (!Finite(plane.normal) || !std::isfinite(plane.d) || glm::dot(plane.normal, plane.normal) == 0.0f)
    return Fail(Problem::NoPlane);
  if (indices.empty()) return Fail(Problem::NoTriangles);
  if (indices.size() % 3 != 0) return Fail(Problem::BadIndexCount);
  const size_t vertexCount = vertices.size();
  for (uint32_t i : indices)
    if (i >= vertexCount) return Fail(Problem::IndexOutOfRange);

  // Each vertex is placed once; the per-triangle work reads the placed copies.
  m_World.resize(vertexCount);
  m_Distance.resize(vertexCount);
  for (size_t i = 0; i < vertexCount; ++i) {
    const Vector3 w(localToWorld * Vector4(vertices[i], 1.0f));
    if (!Finite(w)) return Fail(Problem::NonFinitePosition);
    m_World[i] = w;
    m_Distance[i] = plane.Distance(w);
  }

  const size_t triangles = indices.size() / 3;
  m_SideA.reserve(triangles + 16);
  m_SideB.reserve(triangles + 16);
  for (size_t i = 0; i < indices.size(); i += 3) {
    const uint32_t i1 = indices[i], i2 = indices[i + 1], i3 = indices[i + 2];
    const Vector3 w[3] = {m_World[i1], m_World[i2], m_World[i3]};
    const float dist[3] = {m_Distance[i1], m_Distance[i2], m_Distance[i3]};
    if (!Split(w, dist)) return Fail(Problem::CornerOnPlane);
  }

  if (m_CutPoints.empty()) {
    m_SideA.clear();
    m_SideB.clear();
    m_Outcome = Outcome::Missed;
    return m_Outcome;
  }

  // The cap: a fan from the mean of every cut point, once for each side.
  const size_t count = m_CutPoints.size();
  if (count > 1) {
    Vector3 sum(0);
    for (const Vector3& p : m_CutPoints) sum += p;
    const Vector3 mean = sum / static_cast<float>(count);
    for (int side = 0; side < 2; ++side) {
      std::vector<Triangle>& out = side == 0 ? m_SideA : m_SideB;
      const Vector3 facing = side == 0 ? -plane.normal : plane.normal;
      for (size_t j = 0; j < count; ++j) {
        Triangle t{m_CutPoints[j], mean, m_CutPoints[j + 1 < count ? j + 1 : 0]};
        t.matchDirection(facing);
        out.push_back(t);
      }
    }
    m_CapTriangles = static_cast<int>(count);
  }
  m_Outcome = Outcome::Cut;
  return m_Outcome;
}

bool MeshCut::Split(const Vector3 (&w)[3], const float (&dist)[3]) {
  const Vector3& n = m_Plane.normal;
  Vector3 points[3];
  int found = 0;
  // Edge s -> e, where dist(s) = dot(s, n) + d.
  auto edge = [&](int s, int e) {
    const Vector3 along = w[e] - w[s];
    const Vector3 dir = glm::normalize(along);
    const float dn = glm::dot(dir, n);
    if (dn == 0.0f) return;
    const float t = -dist[s] / dn;
    if (t > 0.0f && t <= glm::length(along)) points[found++] = w[s] + t * dir;
  };
  edge(0, 1);
  edge(1, 2);
  edge(0, 2);

  if (found == 0) {
    (dist[0] > 0.0f ? m_SideA : m_SideB).push_back(Triangle{w[0], w[1], w[2]});
    return true;
  }
  for (int k = 0; k < found; ++k) m_CutPoints.push_back(points[k]);

  Vector3 positive[6], negative[6];
  int np = 0, nn = 0;
  for (int k = 0; k < found; ++k) {
    positive[np++] = points[k];
    negative[nn++] = points[k];
  }
  for (int k = 0; k < 3; ++k) {
    if (dist[k] > 0.0f)
      positive[np++] = w[k];
    else
      negative[nn++] = w[k];
  }
  if (np < 3 || nn < 3) return false;
  const Vector3 source = glm::cross(w[0] - w[1], w[0] - w[2]);
  Fan(positive, np, source, m_SideA);
  Fan(negative, nn, source, m_SideB);
  return true;
}

void MeshCut::BuildPiece(std::span<const Triangle> side, std::vector<Vector3>& vertices,
                         std::vector<uint32_t>& indices) {
  vertices.resize(side.size() * 3);
  indices.resize(side.size() * 3);
  for (size_t k = 0; k < side.size(); ++k) {
    vertices[3 * k] = side[k].v1;
    vertices[3 * k + 1] = side[k].v2;
    vertices[3 * k + 2] = side[k].v3;
  }
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint32_t>(i);
}
