/*
 * Looks the mesh up through the object's MeshFilter on each call, so a swapped mesh takes effect
 * at once, and transforms that mesh's stored bounds into the world.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace engine {

Mesh* MeshRenderer::mesh() const {
  auto* f = gameObject() ? gameObject()->GetComponent<MeshFilter>() : nullptr;
  return f ? f->sharedMesh.get() : nullptr;
}

Bounds MeshRenderer::bounds() const {
  const Mesh* m = mesh();
  if (!m) return Bounds(transform()->position(), Vector3(0));
  return TransformBounds(m->bounds(), transform()->localToWorldMatrix());
}

}  // namespace engine
