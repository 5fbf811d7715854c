#include "minis/drag.h"

#include <algorithm>
#include <cmath>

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

void drag::Stamp(const Vector3& at) {
  GameObject* dot = baseDot.get();
  Instantiate(dot, Vector3(at.x, at.y, 0.0f), dot->transform()->rotation());
}

void drag::Update() {
  Vector3 p;
  if (!PrimaryPointer::WorldPointAt(m_Pointer->Follow(), p)) return;
  transform()->setPosition(Vector3(p.x, p.y, 0.0f));
  GameObject* tip = obj.get();
  Stroke& stroke = *m_Stroke;
  if (!baseDot || !tip || !mouseleft.IsHeld() || toolType() == "eraser") {
    stroke.on = false;
    return;
  }
  const Vector3 t = tip->transform()->position();
  const Vector3 at(t.x, t.y, 0.0f);
  if (stroke.on && spacing > 0.0f) {
    // The way since the last copy, filled at even steps (the tip's own copy ends it).
    const Vector3 way = at - stroke.last;
    const float length = glm::length(way);
    const int steps = std::min(static_cast<int>(std::ceil(length / spacing)), k_MaxFillPerFrame);
    for (int i = 1; i < steps; ++i) Stamp(stroke.last + way * (static_cast<float>(i) / static_cast<float>(steps)));
  }
  Stamp(at);
  stroke.on = true;
  stroke.last = at;
}
