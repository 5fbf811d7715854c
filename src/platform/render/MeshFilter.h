#pragma once
// Holds the mesh a MeshRenderer on the same object draws (and a mesh collision volume may
// read). The mesh is shared: copies of the object (Instantiate) draw the same mesh.

#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

namespace engine {

class MeshFilter final : public Component {
  ENGINE_COMPONENT(MeshFilter)
 public:
  MeshFilter() = default;
  explicit MeshFilter(MeshPtr mesh) : sharedMesh(std::move(mesh)) {}

  // May be null (nothing is drawn).
  MeshPtr sharedMesh;
  const MeshPtr& mesh() const { return sharedMesh; }
  void setMesh(MeshPtr m) { sharedMesh = std::move(m); }
};

}  // namespace engine
