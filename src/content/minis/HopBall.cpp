/*
 * Turns an accepted event into one velocity change and leaves the rest of the arc to physics.
 */
#include "content/minis/HopBall.h"

#include <cmath>

#include "platform/core/GameObject.h"

using namespace engine;

void HopBall::OnEvent(std::string_view eventName) {
  Rigidbody* rb = *m_Body;
  const Transform* p = pad.get();
  if (eventName != "jump" || !rb || !p) return;
  const Vector3 at = transform()->position();
  // Height alone would also pass a ball just taking off or landing, so its vertical speed must be
  // small too.
  const bool standing = at.y < floorY + 0.05f && std::fabs(rb->velocity().y) < 0.2f;
  const float dx = p->position().x - at.x;
  if (!standing || std::fabs(dx) <= reach) return;
  rb->setVelocity(Vector3(dx > 0 ? hopAcross : -hopAcross, hopUp, 0));
  m_Hops = *m_Hops + 1;
}
