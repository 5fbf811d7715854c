#pragma once
// Closed UV spheres and ellipsoids: `segments` around the vertical axis, `rings` bands from
// pole to pole, one vertex per pole and the seam welded, so every edge has exactly two
// triangles (a closed, convex mesh). 2 × segments × (rings − 1) triangles, wound clockwise
// seen from outside, smooth normals, centred on the origin.
//
//   segments 25, rings 21      1,000 triangles
//   segments 100, rings 51    10,000 triangles
//   segments 250, rings 201  100,000 triangles

#include "platform/core/Math.h"
#include "platform/render/Mesh.h"

class UvSphere {
 public:
  // `radii` are the half-sizes on x, y and z. segments >= 3 and rings >= 2 (smaller
  // values are raised to these).
  static engine::MeshPtr Build(int segments, int rings, const engine::Vector3& radii = engine::Vector3(0.5f));
  static int TriangleCount(int segments, int rings) { return 2 * segments * (rings - 1); }
};
