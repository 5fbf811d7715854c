#include "platform/physics2d/Collision2D.h"

#include "platform/physics2d/Collider2D.h"

namespace engine {

GameObject* Collision2D::gameObject() const { return collider ? collider->gameObject() : nullptr; }

}  // namespace engine
