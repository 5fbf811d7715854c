#include "minis/distbyspeed.h"

#include <glm/geometric.hpp>
#include <limits>

#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

using namespace engine;

void distbyspeed::Update() {
  GameObject* a = Object1.get();
  GameObject* b = Object2.get();
  if (!a || !b) return;
  const Vector3 pa = a->transform()->position(), pb = b->transform()->position();
  Distance = glm::distance(pa, pb);
  // A chaser that does not move never arrives (and 0 / 0 is no time at all).
  if (Speed > 0)
    TimeBetweenObjects = Distance / Speed;
  else
    TimeBetweenObjects = Distance > 0 ? std::numeric_limits<float>::infinity() : 0.0f;
  if (Speed > 0) a->transform()->setPosition(math::MoveTowards(pa, pb, Speed * Time::deltaTime()));
}
