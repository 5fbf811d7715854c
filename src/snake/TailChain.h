#pragma once
// The body of a head-led snake (Player and SnakeTail): a list of parts that catch up in
// discrete jumps, and new parts that wait at a parking place until the chain takes them.

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

class TailChain {
 public:
  using Parts = std::vector<engine::Handle<engine::Transform>>;

  // Where new and reset parts wait: beside the play area, at the head's height.
  static engine::Vector3 ParkingPlace(float headHeight) { return {10.0f, headHeight, 0.0f}; }

  // The catch-up ripple from the spot `p` the head is leaving: each part in order that is
  // at least `bonesDistance` from the spot ahead of it jumps into that spot, and the spot it
  // left is the next part's; the first part still closer ends the ripple. Parts that no
  // longer exist are passed over.
  static void CatchUp(engine::Vector3 p, const Parts& tails, float bonesDistance);

  // A new part from `bonePrefab` at `parking` with the template's rotation, appended to
  // `tails`. Null (and nothing appended) without a template.
  static engine::Transform* Grow(const engine::GameObject* bonePrefab, const engine::Vector3& parking, Parts& tails);

  // Every part to `parking`.
  static void Park(const Parts& tails, const engine::Vector3& parking);
};
