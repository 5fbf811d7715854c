#pragma once
// Simple meshes for content built from shapes: a unit cube, a sphere, a cylinder, a quad
// and a disc, all centred on the origin and 1 unit across (scale the object to size them).
// Each is made once per process and shared (meshes are shared data). Triangles wind
// clockwise seen from outside, as the engine's left-handed frame expects; normals and uv
// are filled.

#include "platform/render/Mesh.h"

class PrimitiveMeshes {
 public:
  static engine::MeshPtr Cube();      // 1 x 1 x 1
  static engine::MeshPtr Sphere();    // diameter 1
  // A coarser sphere (100 triangles against 288) for parts a few dozen pixels across that
  // the street repeats by the hundred, such as a fishbone's head.
  static engine::MeshPtr SmallSphere();
  // Coarser still (36 triangles), for dots a few pixels across: a fishbone's eye.
  static engine::MeshPtr Bead();
  static engine::MeshPtr Cylinder();  // diameter 1, height 1 along y, capped
  static engine::MeshPtr Quad();      // 1 x 1 in the x-z plane, facing up (+y)
  static engine::MeshPtr Disc();      // diameter 1 in the x-z plane, facing up (+y)
};
