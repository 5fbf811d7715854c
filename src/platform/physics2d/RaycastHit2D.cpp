#include "platform/physics2d/RaycastHit2D.h"

#include "platform/physics2d/Collider2D.h"

namespace engine {

Rigidbody2D* RaycastHit2D::rigidbody() const {
  Collider2D* c = collider.get();
  return c ? c->attachedRigidbody() : nullptr;
}

Transform* RaycastHit2D::transform() const {
  Collider2D* c = collider.get();
  return c ? c->transform() : nullptr;
}

}  // namespace engine
