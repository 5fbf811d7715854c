/*
 * Works out the world box of a drawn sprite from its local box, its flips and the object's
 * transform.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/core/Transform.h"

namespace engine {

Bounds SpriteRenderer::bounds() const {
  if (!sprite) return Bounds(transform()->position(), Vector3(0));
  Bounds local = sprite->bounds();
  // Flipping mirrors about the pivot, the local origin, so the centre changes sign and the extents
  // stay.
  if (flipX) local.center.x = -local.center.x;
  if (flipY) local.center.y = -local.center.y;
  return TransformBounds(local, transform()->localToWorldMatrix());
}

}  // namespace engine
