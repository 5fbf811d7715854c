/*
 * Measures the offset once in Start and adds it to the player's position in LateUpdate; only
 * position is followed, never the player's rotation.
 */
#include "minis/CameraController1.h"

#include "platform/core/Transform.h"

using namespace engine;

void CameraController1::Start() {
  if (GameObject* p = player.get()) offset = transform()->position() - p->transform()->position();
}

void CameraController1::LateUpdate() {
  if (GameObject* p = player.get()) transform()->setPosition(p->transform()->position() + offset);
}
