#pragma once
// Draws the mesh of the MeshFilter on its object with its materials (material i for
// sub-mesh i; the last material is reused when there are fewer materials than sub-meshes).

#include "platform/render/MeshFilter.h"
#include "platform/render/Renderer.h"

namespace engine {

class MeshRenderer final : public Renderer {
  ENGINE_COMPONENT(MeshRenderer)
 public:
  MeshRenderer() = default;
  MeshRenderer(const MeshRenderer& o) = default;

  RendererKind kind() const override { return RendererKind::Mesh; }
  // The mesh drawn: the MeshFilter's on the same object; null when there is none.
  Mesh* mesh() const;
  // The mesh's bounds placed in the world; a zero box at the object when there is no mesh.
  Bounds bounds() const override;
};

}  // namespace engine
