#pragma once
// The blade's cut, as plain geometry: a triangle mesh split by a plane into two pieces, each
// closed by a cap fan over the cut. The slicer behaviour, the alley-mesh tool and the mesh
// benchmark all cut through this one class.
//
// The rules, in order:
//   - Every vertex is placed in the world (local-to-world matrix); a point p is on the
//     positive side when dot(n, p) + d > 0 (points on the plane count as negative).
//   - Each triangle (w1, w2, w3) looks for cut points edge by edge, in the order w1->w2,
//     w2->w3, w1->w3: along dir = normalize(e - s), t = -(dot(s, n) + d) / dot(dir, n);
//     a point when t > 0 and t <= |e - s| (an edge parallel to the plane has none).
//   - No cut point: the whole triangle goes, unchanged, to the side of w1 (A positive,
//     B negative). Otherwise two polygons are made, each starting with the triangle's cut
//     points followed by the corners on its side (in the order w1, w2, w3), and fanned:
//     3 points p0 p1 p2 give (p1, p0, p2); 4 or more use p0..p3 only and split along the
//     diagonal chosen by the sign of dot(p0 - p1, p2 - p3). Each produced triangle is turned
//     to face the way its source triangle faced (matchDirection).
//   - A polygon of fewer than 3 points (the plane runs exactly through a corner, or rounding
//     makes it look so) abandons the whole cut.
//   - With more than one cut point, both sides get a cap: the triangles (point j, mean,
//     point j+1), wrapping round, facing away from their piece (side A's caps face -n,
//     side B's face +n). The cut points come in pairs, one pair per cut triangle, so the fan
//     from their mean covers the cut face of a convex mesh; on a concave mesh whose cut
//     face is not convex (or is several loops) the fan also spans the gaps between them.
//   - No cut point at all: the plane missed; nothing is produced.
// Bad meshes (no triangles, an index count that is not a multiple of 3, an index out of
// range, a position that is not finite after placing it in the world) and a plane that is
// not finite abandon the cut before any triangle is looked at.
//
// A MeshCut keeps its buffers between cuts: cutting meshes no larger than an earlier one
// allocates nothing. Cost is linear in the number of vertices and triangles.

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "platform/core/Math.h"

class MeshCut {
 public:
  // A triangle with its corners in world coordinates.
  struct Triangle {
    engine::Vector3 v1{0}, v2{0}, v3{0};

    // Unit normal of the front face (clockwise corners in the engine's left-handed frame).
    // Not finite for a triangle without area.
    engine::Vector3 getNormal() const { return glm::normalize(glm::cross(v1 - v2, v1 - v3)); }
    // Flips the winding (swaps v1 and v3) unless the normal already points along `dir`.
    void matchDirection(const engine::Vector3& dir) {
      if (glm::dot(getNormal(), dir) <= 0.0f) std::swap(v1, v3);
    }
  };

  // The plane dot(normal, p) + d = 0; `normal` is a unit vector.
  struct Plane {
    engine::Vector3 normal{0, 1, 0};
    float d = 0;

    // The plane through three points: n = normalize(cross(b - a, c - a)), d = -dot(n, a).
    static Plane Through(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c);
    float Distance(const engine::Vector3& p) const { return glm::dot(normal, p) + d; }
    bool IsPositive(const engine::Vector3& p) const { return Distance(p) > 0.0f; }
  };

  enum class Outcome { Cut, Missed, Abandoned };
  enum class Problem {
    None,
    NoTriangles,
    BadIndexCount,
    IndexOutOfRange,
    NonFinitePosition,
    NoPlane,
    CornerOnPlane,
  };
  // A short reason for log lines and the tool ("the mesh has no triangles", ...).
  static const char* Describe(Problem problem);

  // Cuts the mesh (local vertex positions and a triangle index list) placed in the world by
  // `localToWorld`. The results below stay valid until the next call.
  Outcome Cut(std::span<const engine::Vector3> vertices, std::span<const uint32_t> indices,
              const engine::Matrix4x4& localToWorld, const Plane& plane);

  Outcome outcome() const { return m_Outcome; }
  Problem problem() const { return m_Problem; }
  // The triangles of side A (positive) and side B (negative), caps last; empty unless the
  // outcome is Cut.
  const std::vector<Triangle>& sideA() const { return m_SideA; }
  const std::vector<Triangle>& sideB() const { return m_SideB; }
  // Every cut point, in the order found (two or three per cut triangle).
  const std::vector<engine::Vector3>& cutPoints() const { return m_CutPoints; }
  // Cap triangles at the end of each side: one per cut point (0 for a single point).
  int capTriangles() const { return m_CapTriangles; }

  // One piece as a mesh's streams: three vertices of its own per triangle, in order, and
  // the indices 0, 1, 2, ... (no vertex is shared). The vectors are replaced.
  static void BuildPiece(std::span<const Triangle> side, std::vector<engine::Vector3>& vertices,
                         std::vector<uint32_t>& indices);

 private:
  Outcome Fail(Problem p);
  bool Split(const engine::Vector3 (&w)[3], const float (&dist)[3]);

  Outcome m_Outcome = Outcome::Missed;
  Problem m_Problem = Problem::None;
  Plane m_Plane;
  int m_CapTriangles = 0;
  std::vector<engine::Vector3> m_World;  // the vertices placed in the world
  std::vector<float> m_Distance;         // their signed distances to the plane
  std::vector<Triangle> m_SideA, m_SideB;
  std::vector<engine::Vector3> m_CutPoints;
};
