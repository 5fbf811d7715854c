/*
 * Generates the basic shapes from formulas. Each Build function feeds corners and triangles to a
 * Builder, which settles the winding and then copies its arrays into a mesh. The public methods
 * keep the result in a static, so a shape is built on its first request and every caller gets the
 * same mesh; altering it would alter every object that uses it.
 */
#include "content/shapes/PrimitiveMeshes.h"

#include <cmath>
#include <vector>

using namespace engine;

namespace {

// Collects vertices and triangles; every triangle is turned to face `outward`.
struct Builder {
  // Parallel arrays: entry i of v, n and uv describes the same vertex, and Add is what keeps their
  // lengths equal.
  std::vector<Vector3> v, n;
  std::vector<Vector2> uv;
  std::vector<uint32_t> tri;

  uint32_t Add(const Vector3& p, const Vector3& normal, const Vector2& t) {
    v.push_back(p);
    n.push_back(normal);
    uv.push_back(t);
    return static_cast<uint32_t>(v.size() - 1);
  }
  // Corners may come in either order: b and c are swapped when the face points away from
  // `outward`. That vector needs no unit length, only to lie on the outer side.
  void Tri(uint32_t a, uint32_t b, uint32_t c, const Vector3& outward) {
    // Clockwise from the front in this frame means cross(b - a, c - a) points outward.
    const Vector3 face = glm::cross(v[b] - v[a], v[c] - v[a]);
    if (glm::dot(face, outward) < 0.0f) std::swap(b, c);
    tri.push_back(a);
    tri.push_back(b);
    tri.push_back(c);
  }
  MeshPtr Make(const char* name) {
    MeshPtr m = Mesh::Create(name);
    m->setVertices(v);
    m->setNormals(n);
    m->setUv(uv);
    m->setTriangles(std::span<const uint32_t>(tri));
    m->RecalculateBounds();
    return m;
  }
};

// Makes 24 vertices, not 8: each face needs its own four corners to carry its flat normal.
MeshPtr BuildCube() {
  Builder b;
  const Vector3 normals[6] = {{0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
  for (const Vector3& nrm : normals) {
    // The up vector must not be parallel to the normal, or the cross product below would be zero
    // and the face would collapse to a line.
    const Vector3 up = std::fabs(nrm.y) > 0.5f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    // For the face with normal (0, 0, -1), up is +y and right comes out as +x, so i0 is (-0.5,
    // -0.5, -0.5) and i2 is (0.5, 0.5, -0.5).
    const Vector3 right = glm::cross(up, -nrm);
    const Vector3 c = nrm * 0.5f;
    const uint32_t i0 = b.Add(c + (-right - up) * 0.5f, nrm, {0, 0});
    const uint32_t i1 = b.Add(c + (-right + up) * 0.5f, nrm, {0, 1});
    const uint32_t i2 = b.Add(c + (right + up) * 0.5f, nrm, {1, 1});
    const uint32_t i3 = b.Add(c + (right - up) * 0.5f, nrm, {1, 0});
    b.Tri(i0, i1, i2, nrm);
    b.Tri(i0, i2, i3, nrm);
  }
  return b.Make("Cube");
}

// Lays out a grid of (rings + 1) x (segments + 1) vertices. The last column repeats the positions
// of the first, so that u can reach 1 at the seam instead of jumping back to 0.
MeshPtr BuildSphere(int rings, int segments, const char* name) {
  Builder b;
  for (int r = 0; r <= rings; ++r) {
    const float phi = math::kPi * static_cast<float>(r) / rings;  // from the top
    for (int s = 0; s <= segments; ++s) {
      const float theta = 2.0f * math::kPi * static_cast<float>(s) / segments;
      const Vector3 dir(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
      b.Add(dir * 0.5f, dir, {static_cast<float>(s) / segments, 1.0f - static_cast<float>(r) / rings});
    }
  }
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      // a sits on ring r and c straight below it on the next ring. With 16 segments a row is 17
      // long, so r = 1, s = 2 gives a = 19 and c = 36.
      const uint32_t a = static_cast<uint32_t>(r * (segments + 1) + s);
      const uint32_t c = a + static_cast<uint32_t>(segments + 1);
      // Opposite corners of the cell added together point away from the centre; the tiny offset
      // keeps normalize from a zero vector should they cancel.
      const Vector3 out = glm::normalize(b.v[a] + b.v[c + 1] + Vector3(1e-6f));
      // At a pole the whole ring is one point, so one triangle of each cell has no area and is
      // left out. That leaves 2 x segments x (rings - 1): 288 for 10 rings and 16 segments.
      if (r != 0) b.Tri(a, c, a + 1, out);
      if (r != rings - 1) b.Tri(a + 1, c, c + 1, out);
    }
  return b.Make(name);
}

MeshPtr BuildCylinder() {
  Builder b;
  const int segments = 16;
  for (int s = 0; s <= segments; ++s) {
    const float theta = 2.0f * math::kPi * static_cast<float>(s) / segments;
    const Vector3 dir(std::cos(theta), 0, std::sin(theta));
    const float u = static_cast<float>(s) / segments;
    // Vertices go in pairs, even indices at the bottom and odd at the top, which the side
    // triangles below count on.
    b.Add(dir * 0.5f + Vector3(0, -0.5f, 0), dir, {u, 0});
    b.Add(dir * 0.5f + Vector3(0, 0.5f, 0), dir, {u, 1});
  }
  for (int s = 0; s < segments; ++s) {
    const uint32_t i = static_cast<uint32_t>(s * 2);
    const Vector3 out = b.n[i] + b.n[i + 2];
    b.Tri(i, i + 1, i + 3, out);
    b.Tri(i, i + 3, i + 2, out);
  }
  // The caps repeat the rim's positions because their normals point along y, while the side's
  // point outwards.
  for (int cap = 0; cap < 2; ++cap) {
    const float y = cap == 0 ? -0.5f : 0.5f;
    const Vector3 nrm(0, cap == 0 ? -1.0f : 1.0f, 0);
    const uint32_t centre = b.Add({0, y, 0}, nrm, {0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
      const float theta = 2.0f * math::kPi * static_cast<float>(s) / segments;
      b.Add({std::cos(theta) * 0.5f, y, std::sin(theta) * 0.5f}, nrm,
            {0.5f + std::cos(theta) * 0.5f, 0.5f + std::sin(theta) * 0.5f});
    }
    for (int s = 0; s < segments; ++s)
      b.Tri(centre, centre + 1 + static_cast<uint32_t>(s), centre + 2 + static_cast<uint32_t>(s), nrm);
  }
  return b.Make("Cylinder");
}

MeshPtr BuildQuad() {
  Builder b;
  const Vector3 up(0, 1, 0);
  const uint32_t a = b.Add({-0.5f, 0, -0.5f}, up, {0, 0});
  const uint32_t c = b.Add({-0.5f, 0, 0.5f}, up, {0, 1});
  const uint32_t d = b.Add({0.5f, 0, 0.5f}, up, {1, 1});
  const uint32_t e = b.Add({0.5f, 0, -0.5f}, up, {1, 0});
  b.Tri(a, c, d, up);
  b.Tri(a, d, e, up);
  return b.Make("Quad");
}

MeshPtr BuildDisc() {
  Builder b;
  const Vector3 up(0, 1, 0);
  const int segments = 20;
  const uint32_t centre = b.Add({0, 0, 0}, up, {0.5f, 0.5f});
  // The rim's first point is added again at the end, so the fan closes without wrapping its index.
  for (int s = 0; s <= segments; ++s) {
    const float theta = 2.0f * math::kPi * static_cast<float>(s) / segments;
    b.Add({std::cos(theta) * 0.5f, 0, std::sin(theta) * 0.5f}, up,
          {0.5f + std::cos(theta) * 0.5f, 0.5f + std::sin(theta) * 0.5f});
  }
  for (int s = 0; s < segments; ++s)
    b.Tri(centre, centre + 1 + static_cast<uint32_t>(s), centre + 2 + static_cast<uint32_t>(s), up);
  return b.Make("Disc");
}

}  // namespace

MeshPtr PrimitiveMeshes::Cube() {
  static const MeshPtr m = BuildCube();
  return m;
}
MeshPtr PrimitiveMeshes::Sphere() {
  static const MeshPtr m = BuildSphere(10, 16, "Sphere");
  return m;
}
MeshPtr PrimitiveMeshes::Bead() {
  static const MeshPtr m = BuildSphere(4, 6, "Bead");
  return m;
}
MeshPtr PrimitiveMeshes::SmallSphere() {
  static const MeshPtr m = BuildSphere(6, 10, "Small Sphere");
  return m;
}
MeshPtr PrimitiveMeshes::Cylinder() {
  static const MeshPtr m = BuildCylinder();
  return m;
}
MeshPtr PrimitiveMeshes::Quad() {
  static const MeshPtr m = BuildQuad();
  return m;
}
MeshPtr PrimitiveMeshes::Disc() {
  static const MeshPtr m = BuildDisc();
  return m;
}
