#include "minis/paintGA.h"

#include "minis/PrimaryPointer.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Transform.h"

using namespace engine;

namespace {
// The tool of one engine.
struct PaintGATool final : EngineSystem {
  std::string type;
};
}  // namespace

const std::string& paintGA::toolType() { return Engine::current().System<PaintGATool>().type; }
void paintGA::SetToolType(std::string type) { Engine::current().System<PaintGATool>().type = std::move(type); }

void paintGA::Update() {
  Vector3 p;
  if (!PrimaryPointer::WorldPoint(p)) return;
  GameObject* dot = baseDot.get();
  if (!dot || !mouseleft.IsHeld() || toolType() == "eraser") return;
  Instantiate(dot, Vector3(p.x, p.y, 0.0f), dot->transform()->rotation());
}
