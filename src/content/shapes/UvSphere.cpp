/*
 * Builds one closed mesh from a grid of angles. The vertex list holds the top pole, then the rings
 * from top to bottom, then the bottom pole, and the index arithmetic relies on that order. Fans
 * close the two poles, pairs of triangles fill the bands between, and normals and bounds are
 * computed once the vertices and triangles are set.
 */
#include "content/shapes/UvSphere.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace engine;

MeshPtr UvSphere::Build(int segments, int rings, const Vector3& radii) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  std::vector<Vector3> v;
  v.reserve(static_cast<size_t>(segments * (rings - 1) + 2));
  v.push_back({0, radii.y, 0});
  for (int r = 1; r < rings; ++r) {
    const float phi = math::kPi * static_cast<float>(r) / static_cast<float>(rings);
    for (int s = 0; s < segments; ++s) {
      const float theta = 2.0f * math::kPi * static_cast<float>(s) / static_cast<float>(segments);
      v.push_back({std::sin(phi) * std::cos(theta) * radii.x, std::cos(phi) * radii.y,
                   std::sin(phi) * std::sin(theta) * radii.z});
    }
  }
  v.push_back({0, -radii.y, 0});
  const uint32_t top = 0, bottom = static_cast<uint32_t>(v.size() - 1);
  // The modulo welds the seam: with 4 segments, at(2, 4) is 1 + 4 + 0 = 5, the same vertex as
  // at(2, 0).
  auto at = [&](int r, int s) { return static_cast<uint32_t>(1 + (r - 1) * segments + (s % segments)); };

  std::vector<uint32_t> tri;
  tri.reserve(static_cast<size_t>(TriangleCount(segments, rings)) * 3);
  // Every triangle faces away from the centre: clockwise from outside means
  // cross(b - a, c - a) points outward.
  auto add = [&](uint32_t a, uint32_t b, uint32_t c) {
    const Vector3 face = glm::cross(v[b] - v[a], v[c] - v[a]);
    // The shape is centred on the origin, so the sum of the corners points outward. A face turned
    // against it is reversed by swapping two corners.
    if (glm::dot(face, v[a] + v[b] + v[c]) < 0.0f) std::swap(b, c);
    tri.insert(tri.end(), {a, b, c});
  };
  for (int s = 0; s < segments; ++s) add(top, at(1, s), at(1, s + 1));
  for (int r = 1; r + 1 < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      add(at(r, s), at(r + 1, s), at(r + 1, s + 1));
      add(at(r, s), at(r + 1, s + 1), at(r, s + 1));
    }
  for (int s = 0; s < segments; ++s) add(bottom, at(rings - 1, s + 1), at(rings - 1, s));

  MeshPtr m = Mesh::Create("UvSphere");
  m->setVertices(v);
  m->setTriangles(std::span<const uint32_t>(tri));
  m->RecalculateNormals();
  m->RecalculateBounds();
  return m;
}
