#include "platform/physics2d/Physics2D.h"

#include "platform/core/Engine.h"
#include "platform/physics2d/detail/Physics2DWorld.h"

namespace engine {

namespace {
// Looked up again on each call, so a call made after the current engine changes reaches the new
// engine's world.
Physics2DWorld& World() { return Engine::current().System<Physics2DWorld>(); }
}  // namespace

Vector2 Physics2D::gravity() { return World().gravity(); }
void Physics2D::setGravity(const Vector2& g) { World().setGravity(g); }

RaycastHit2D Physics2D::Raycast(const Vector2& origin, const Vector2& direction, float distance,
                                int layerMask) {
  return World().Raycast(origin, direction, distance, layerMask);
}

Collider2D* Physics2D::OverlapPoint(const Vector2& point, int layerMask) {
  return World().OverlapPoint(point, layerMask);
}

}  // namespace engine
