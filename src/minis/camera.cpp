/*
 * Follows a tagged target along z, using the gap measured in Start; without a target it stays put.
 */
#include "minis/camera.h"

#include "platform/core/GameObject.h"

using namespace engine;

void camera::Start() {
  GameObject* found = tag.empty() ? nullptr : GameObject::FindWithTag(tag);
  target = found ? found->transform() : nullptr;
  if (Transform* t = target.get()) offset = transform()->position() - t->position();
}

void camera::LateUpdate() {
  Transform* t = target.get();
  if (!t) return;
  const Vector3 own = transform()->position();
  const Vector3 goal(own.x, own.y, t->position().z + offset.z);
  // From z = 0 with the goal at 10, one frame reaches 6.
  transform()->setPosition(math::Lerp(own, goal, kFollow));
}
