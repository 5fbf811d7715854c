#include "minis/drag.h"

#include "minis/PrimaryPointer.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Transform.h"

using namespace engine;

namespace {
// The tool of one engine.
struct DragTool final : EngineSystem {
  std::string type;
};
}  // namespace

const std::string& drag::toolType() { return Engine::current().System<DragTool>().type; }
void drag::SetToolType(std::string type) { Engine::current().System<DragTool>().type = std::move(type); }

void drag::Update() {
  Vector3 p;
  if (!PrimaryPointer::WorldPointAt(m_Pointer->Follow(), p)) return;
  transform()->setPosition(Vector3(p.x, p.y, 0.0f));
  GameObject* dot = baseDot.get();
  GameObject* tip = obj.get();
  if (!dot || !tip || !mouseleft.IsHeld() || toolType() == "eraser") return;
  const Vector3 at = tip->transform()->position();
  Instantiate(dot, Vector3(at.x, at.y, 0.0f), dot->transform()->rotation());
}
