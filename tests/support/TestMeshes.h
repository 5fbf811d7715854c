#pragma once
// Small meshes made in code for the tests.

#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Mesh.h"

namespace testing_support {

// A unit cube centred on the origin: 24 vertices with face normals, triangles clockwise seen
// from outside.
inline engine::MeshPtr UnitCube() {
  using engine::Vector3;
  auto m = engine::Mesh::Create("Cube");
  std::vector<Vector3> v, n;
  std::vector<engine::Vector2> uv;
  std::vector<uint32_t> tri;
  const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const Vector3& f : normals) {
    const Vector3 up = std::abs(f.y) > 0.5f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    const Vector3 u = glm::cross(f, up);
    const uint32_t base = static_cast<uint32_t>(v.size());
    const float su[4] = {-1, -1, 1, 1}, sv[4] = {-1, 1, 1, -1};
    for (int i = 0; i < 4; ++i) {
      v.push_back(f * 0.5f + (u * su[i] + up * sv[i]) * 0.5f);
      n.push_back(f);
      uv.push_back({su[i] * 0.5f + 0.5f, sv[i] * 0.5f + 0.5f});
    }
    for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) tri.push_back(base + k);
  }
  m->setVertices(v);
  m->setNormals(n);
  m->setUv(uv);
  m->setTriangles(std::span<const uint32_t>(tri));
  m->RecalculateBounds();
  return m;
}

}  // namespace testing_support
