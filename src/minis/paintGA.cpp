/*
 * Copies the dot to the pointer's world x and y on each frame that passes the button and tool
 * checks.
 */
#include "minis/paintGA.h"

#include "minis/PrimaryPointer.h"
#include "platform/core/Transform.h"

using namespace engine;

void paintGA::Update() {
  Vector3 p;
  if (!PrimaryPointer::WorldPoint(p)) return;
  GameObject* dot = baseDot.get();
  if (!dot || !mouseleft.IsHeld() || toolType == "eraser") return;
  Instantiate(dot, Vector3(p.x, p.y, 0.0f), dot->transform()->rotation());
}
