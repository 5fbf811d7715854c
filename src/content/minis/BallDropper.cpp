/*
 * Each frame checks the direct children by height alone and reuses the fallen ones, so no ball is
 * created or destroyed.
 */
#include "content/minis/BallDropper.h"

#include "platform/app/Random.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

using namespace engine;

void BallDropper::Update() {
  Transform* t = transform();
  for (int i = 0; i < t->childCount(); ++i) {
    Transform* ball = t->GetChild(i);
    Vector3 p = ball->position();
    if (p.y >= floorY) continue;
    p = Vector3(Random::Range(minX, maxX), topY, p.z);
    ball->setPosition(p);
    if (Rigidbody* rb = ball->gameObject()->GetComponent<Rigidbody>()) {
      // Otherwise the ball would keep the speed of its fall and come down faster each round.
      rb->setVelocity(Vector3(0));
      rb->setAngularVelocity(Vector3(0));
    }
  }
}
