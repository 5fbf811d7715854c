/*
 * Publishes a's transform, detaches it while it still has a parent, then raises next.
 */
#include "minis/detachchild.h"

using namespace engine;

void detachchild::Update() {
  GameObject* go = a.get();
  if (!go) return;
  myChildObject = go->transform();
  if (go->transform()->parent()) go->transform()->SetParent(nullptr, true);
  next = true;
}
