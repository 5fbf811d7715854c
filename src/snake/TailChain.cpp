/*
 * Keeps no state: callers own the list, whose order is the order along the body, and run CatchUp
 * before moving the head.
 */
#include "snake/TailChain.h"

#include <glm/geometric.hpp>

using namespace engine;

void TailChain::CatchUp(Vector3 p, const Parts& tails, float bonesDistance) {
  const float d2 = bonesDistance * bonesDistance;
  for (const Handle<Transform>& h : tails) {
    Transform* part = h.get();
    if (!part) continue;
    const Vector3 at = part->position();
    const Vector3 gap = at - p;
    // Parts parked together are zero apart, so a ripple that takes the first of them stops at the
    // second: one part leaves per ripple.
    if (glm::dot(gap, gap) < d2) return;
    part->setPosition(p);
    p = at;
  }
}

Transform* TailChain::Grow(const GameObject* bonePrefab, const Vector3& parking, Parts& tails) {
  if (!bonePrefab) return nullptr;
  GameObject* part = Instantiate(bonePrefab, parking, bonePrefab->transform()->rotation());
  tails.emplace_back(part->transform());
  return part->transform();
}

void TailChain::Park(const Parts& tails, const Vector3& parking) {
  for (const Handle<Transform>& h : tails)
    if (Transform* part = h.get()) part->setPosition(parking);
}
