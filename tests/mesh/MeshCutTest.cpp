// The cut as geometry: the cube through its centre (counts per side, whole faces kept as
// they were, the 16-point caps), facing of every produced triangle against its source and of
// the caps against the plane, cap coverage of a sphere's cut face, placement in the world,
// and the ways a cut is abandoned or misses.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "content/shapes/UvSphere.h"
#include "mesh/MeshCut.h"
#include "support/TestMeshes.h"

using namespace engine;

namespace {

using Triangle = MeshCut::Triangle;

MeshCut::Plane PlaneOf(Vector3 normal, Vector3 through) {
  MeshCut::Plane p;
  p.normal = glm::normalize(normal);
  p.d = -glm::dot(p.normal, through);
  return p;
}

MeshCut::Outcome CutMesh(MeshCut& cut, const Mesh& mesh, const MeshCut::Plane& plane,
                         const Matrix4x4& placement = Matrix4x4(1.0f)) {
  const std::vector<uint32_t> idx = mesh.triangles();
  return cut.Cut(mesh.vertices(), idx, placement, plane);
}

float Area(const Triangle& t) { return 0.5f * glm::length(glm::cross(t.v2 - t.v1, t.v3 - t.v1)); }

std::vector<Triangle> WorldTriangles(const Mesh& mesh, const Matrix4x4& m) {
  std::vector<Triangle> out;
  const std::vector<uint32_t> idx = mesh.triangles();
  auto w = [&](uint32_t i) { return Vector3(m * Vector4(mesh.vertices()[i], 1.0f)); };
  for (size_t i = 0; i < idx.size(); i += 3) out.push_back({w(idx[i]), w(idx[i + 1]), w(idx[i + 2])});
  return out;
}

bool Same(const Triangle& a, const Triangle& b) {
  auto eq = [](Vector3 p, Vector3 q) { return glm::length(p - q) < 1e-6f; };
  return eq(a.v1, b.v1) && eq(a.v2, b.v2) && eq(a.v3, b.v3);
}

int CountSame(const std::vector<Triangle>& list, const Triangle& t) {
  int n = 0;
  for (const Triangle& x : list) n += Same(x, t);
  return n;
}

}  // namespace

// A cube cut through its centre parallel to two faces: each side keeps the 2 whole
// triangles of its face exactly (corners and winding), gets the pieces of the 8 cut side
// triangles (a triangle with one corner on that side gives 1, with two corners 2) and a
// 16-triangle cap over the 16 cut points. Placed turned, scaled and moved in the world, the
// counts are the same.
TEST(MeshCut, CubeThroughItsCentre) {
  const MeshPtr cube = testing_support::UnitCube();
  struct Case {
    const char* label;
    Matrix4x4 placement;
  };
  const Case cases[] = {
      {"at the origin", Matrix4x4(1.0f)},
      {"placed in the world", math::TRS({3, 1, -2}, math::Euler(0, 90, 0), {2, 2, 2})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const Vector3 centre(c.placement[3]);
    const Vector3 axis = glm::normalize(Vector3(c.placement[0]));  // the cube's own x
    const MeshCut::Plane plane = PlaneOf(axis, centre);
    MeshCut cut;
    ASSERT_EQ(CutMesh(cut, *cube, plane, c.placement), MeshCut::Outcome::Cut);
    EXPECT_EQ(cut.cutPoints().size(), 16u);
    EXPECT_EQ(cut.capTriangles(), 16);

    // Pieces per cut triangle, by its corners on each side.
    const std::vector<Triangle> source = WorldTriangles(*cube, c.placement);
    int wholeA = 0, wholeB = 0, piecesA = 0, piecesB = 0;
    for (const Triangle& t : source) {
      const int positive = plane.IsPositive(t.v1) + plane.IsPositive(t.v2) + plane.IsPositive(t.v3);
      if (positive == 3) {
        ++wholeA;
        EXPECT_EQ(CountSame(cut.sideA(), t), 1) << "a whole triangle keeps its corners and winding";
      } else if (positive == 0) {
        ++wholeB;
        EXPECT_EQ(CountSame(cut.sideB(), t), 1) << "a whole triangle keeps its corners and winding";
      } else {
        piecesA += positive;  // one corner: one triangle; two corners: a quad in two
        piecesB += 3 - positive;
      }
    }
    EXPECT_EQ(wholeA, 2);
    EXPECT_EQ(wholeB, 2);
    EXPECT_EQ(piecesA + piecesB, 24);
    EXPECT_EQ(cut.sideA().size(), static_cast<size_t>(wholeA + piecesA + 16));
    EXPECT_EQ(cut.sideB().size(), static_cast<size_t>(wholeB + piecesB + 16));
  }
}

// Every produced triangle with an area faces the way its source faced (the source is the
// mesh triangle whose plane holds it; on these convex meshes only same-facing neighbours
// share a plane), the pieces together cover the source's surface once (their area is the
// source's: a quad split along its side instead of a diagonal would overlap and leave a
// gap), and every cap triangle with an area faces away from its piece: against the plane's
// normal on side A, along it on side B. Planes at odd angles, placements turned and scaled.
TEST(MeshCut, ProducedTrianglesFaceLikeTheirSourcesAndCapsFaceOut) {
  struct Case {
    const char* label;
    MeshPtr mesh;
    Matrix4x4 placement;
    Vector3 normal, through;
  };
  const Case cases[] = {
      {"cube, tilted plane", testing_support::UnitCube(), Matrix4x4(1.0f), {0.3f, 1, 0.2f}, {0.05f, 0.1f, 0}},
      {"cube placed, steep plane", testing_support::UnitCube(), math::TRS({1, 2, 3}, math::Euler(30, 45, 10), {1, 2, 0.5f}),
       {1, -0.2f, 0.4f}, {1.1f, 2, 3}},
      {"sphere, off centre", UvSphere::Build(24, 12), Matrix4x4(1.0f), {0.2f, 1, -0.1f}, {0, 0.21f, 0}},
      {"ellipsoid placed", UvSphere::Build(16, 9, {0.5f, 0.3f, 0.8f}),
       math::TRS({-2, 0.5f, 1}, math::Euler(0, 20, 70), {1.5f, 1.5f, 1.5f}), {0.6f, 0.1f, 1}, {-2, 0.6f, 1.1f}},
      {"coarse sphere, plane across long thin triangles", UvSphere::Build(16, 10), Matrix4x4(1.0f),
       {-0.45f, 1, -0.15f}, glm::normalize(Vector3(-0.45f, 1, -0.15f)) * 0.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const MeshCut::Plane plane = PlaneOf(c.normal, c.through);
    MeshCut cut;
    ASSERT_EQ(CutMesh(cut, *c.mesh, plane, c.placement), MeshCut::Outcome::Cut);
    const std::vector<Triangle> source = WorldTriangles(*c.mesh, c.placement);
    const float scale = glm::length(Vector3(c.placement[0])) + glm::length(Vector3(c.placement[1]));
    float sourceArea = 0, pieceArea = 0;
    for (const Triangle& s : source) sourceArea += Area(s);
    for (int side = 0; side < 2; ++side) {
      const std::vector<Triangle>& out = side == 0 ? cut.sideA() : cut.sideB();
      const size_t caps = static_cast<size_t>(cut.capTriangles());
      ASSERT_GE(out.size(), caps);
      int checked = 0;
      for (size_t k = 0; k < out.size(); ++k) {
        const Triangle& t = out[k];
        if (k < out.size() - caps) pieceArea += Area(t);
        if (Area(t) < 1e-6f * scale * scale) continue;
        const Vector3 n = t.getNormal();
        if (k >= out.size() - caps) {
          const float along = glm::dot(n, plane.normal);
          if (side == 0)
            EXPECT_LT(along, 0.0f) << "cap " << k << " of side A";
          else
            EXPECT_GT(along, 0.0f) << "cap " << k << " of side B";
          continue;
        }
        bool found = false;
        for (const Triangle& s : source) {
          const Vector3 sn = s.getNormal();
          const float tol = 1e-4f * scale;
          if (std::fabs(glm::dot(sn, t.v1 - s.v1)) > tol || std::fabs(glm::dot(sn, t.v2 - s.v1)) > tol ||
              std::fabs(glm::dot(sn, t.v3 - s.v1)) > tol)
            continue;
          found = true;
          EXPECT_GT(glm::dot(n, sn), 0.0f) << "triangle " << k << " of side " << side;
          break;
        }
        EXPECT_TRUE(found) << "triangle " << k << " of side " << side << " lies in no source plane";
        ++checked;
      }
      EXPECT_GT(checked, 0);
    }
    EXPECT_NEAR(pieceArea, sourceArea, sourceArea * 1e-4f);
  }
}

// The cap of a sphere cut off centre covers the whole cut disc on both sides: points
// spread over the disc (inside 98% of its radius) each lie in some cap triangle.
TEST(MeshCut, CapsCoverTheCutFaceOfASphere) {
  const MeshPtr sphere = UvSphere::Build(32, 16);  // radius 0.5
  const Vector3 normal = glm::normalize(Vector3(0.25f, 1, 0.1f));
  const float offset = 0.18f;
  const MeshCut::Plane plane = PlaneOf(normal, normal * offset);
  MeshCut cut;
  ASSERT_EQ(CutMesh(cut, *sphere, plane), MeshCut::Outcome::Cut);
  // The mesh's cut circle is a little inside the true one (chords): measure it.
  float inner = 1e9f;
  for (const Vector3& p : cut.cutPoints()) inner = std::min(inner, glm::length(p - normal * offset));
  const Vector3 a = glm::normalize(glm::cross(normal, Vector3(0, 0, 1)));
  const Vector3 b = glm::cross(normal, a);
  auto inside = [](const Triangle& t, const Vector3& p, const Vector3& n) {
    const float s1 = glm::dot(glm::cross(t.v2 - t.v1, p - t.v1), n);
    const float s2 = glm::dot(glm::cross(t.v3 - t.v2, p - t.v2), n);
    const float s3 = glm::dot(glm::cross(t.v1 - t.v3, p - t.v3), n);
    return (s1 >= -1e-7f && s2 >= -1e-7f && s3 >= -1e-7f) || (s1 <= 1e-7f && s2 <= 1e-7f && s3 <= 1e-7f);
  };
  int samples = 0;
  for (int ring = 0; ring <= 6; ++ring)
    for (int k = 0; k < 24; ++k) {
      const float r = inner * 0.98f * static_cast<float>(ring) / 6.0f;
      const float ang = 2.0f * math::kPi * static_cast<float>(k) / 24.0f + 0.1f;
      const Vector3 p = normal * offset + a * (r * std::cos(ang)) + b * (r * std::sin(ang));
      for (int side = 0; side < 2; ++side) {
        const std::vector<Triangle>& out = side == 0 ? cut.sideA() : cut.sideB();
        bool covered = false;
        for (size_t t = out.size() - static_cast<size_t>(cut.capTriangles()); t < out.size() && !covered; ++t)
          covered = inside(out[t], p, normal);
        EXPECT_TRUE(covered) << "side " << side << ", ring " << ring << ", point " << k;
      }
      ++samples;
    }
  EXPECT_GT(samples, 100);
}

// Bad meshes and planes abandon the cut before anything is produced; a plane running
// exactly through corners abandons it by the corner rule; a plane beside the mesh misses.
TEST(MeshCut, AbandonsBadInputAndCornerCutsAndMissesAPlaneBeside) {
  const MeshPtr cube = testing_support::UnitCube();
  const std::vector<Vector3> tri = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* label;
    std::vector<Vector3> vertices;
    std::vector<uint32_t> indices;
    MeshCut::Plane plane;
    MeshCut::Outcome outcome;
    MeshCut::Problem problem;
  };
  const std::vector<uint32_t> cubeIdx = cube->triangles();
  const Vector3 corner(0.5f, 0.5f, 0.5f);
  const Case cases[] = {
      {"no triangles", cube->vertices(), {}, PlaneOf({1, 0, 0}, {0, 0, 0}), MeshCut::Outcome::Abandoned,
       MeshCut::Problem::NoTriangles},
      {"index count not a multiple of 3", tri, {0, 1}, PlaneOf({1, 0, 0}, {0.5f, 0, 0}),
       MeshCut::Outcome::Abandoned, MeshCut::Problem::BadIndexCount},
      {"index out of range", tri, {0, 1, 3}, PlaneOf({1, 0, 0}, {0.5f, 0, 0}), MeshCut::Outcome::Abandoned,
       MeshCut::Problem::IndexOutOfRange},
      {"NaN position", {{0, 0, 0}, {1, nan, 0}, {0, 1, 0}}, {0, 1, 2}, PlaneOf({1, 0, 0}, {0.5f, 0, 0}),
       MeshCut::Outcome::Abandoned, MeshCut::Problem::NonFinitePosition},
      {"NaN plane", tri, {0, 1, 2}, MeshCut::Plane{{nan, 0, 0}, 0}, MeshCut::Outcome::Abandoned,
       MeshCut::Problem::NoPlane},
      {"plane through a face of the cube", cube->vertices(), cubeIdx, PlaneOf({1, 0, 0}, {0.5f, 0, 0}),
       MeshCut::Outcome::Abandoned, MeshCut::Problem::CornerOnPlane},
      {"plane touching one corner of the cube", cube->vertices(), cubeIdx, PlaneOf({1, 1, 1}, corner),
       MeshCut::Outcome::Abandoned, MeshCut::Problem::CornerOnPlane},
      {"plane beside the cube", cube->vertices(), cubeIdx, PlaneOf({1, 0, 0}, {2, 0, 0}), MeshCut::Outcome::Missed,
       MeshCut::Problem::None},
  };
  MeshCut cut;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(cut.Cut(c.vertices, c.indices, Matrix4x4(1.0f), c.plane), c.outcome);
    EXPECT_EQ(cut.problem(), c.problem);
    EXPECT_TRUE(cut.sideA().empty());
    EXPECT_TRUE(cut.sideB().empty());
    EXPECT_TRUE(cut.cutPoints().empty());
  }
}

// A piece's streams: three vertices of its own per triangle, in order, indices 0, 1, 2, ...
TEST(MeshCut, PieceStreamsGiveEveryTriangleItsOwnVertices) {
  const std::vector<Triangle> side = {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  std::vector<Vector3> v = {{9, 9, 9}};
  std::vector<uint32_t> idx = {7};
  MeshCut::BuildPiece(side, v, idx);
  ASSERT_EQ(v.size(), 6u);
  EXPECT_EQ(idx, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(v[3], Vector3(0, 0, 0));
  EXPECT_EQ(v[5], Vector3(0, 0, 1));
}
