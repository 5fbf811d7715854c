#include "track/CurvedWorld.h"

#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/render/Shader.h"

using namespace engine;

namespace {
// The switch of one engine.
struct ReducedMotion final : EngineSystem {
  bool on = false;
};
}  // namespace

bool CurvedWorld::reducedMotion() { return Engine::current().System<ReducedMotion>().on; }
void CurvedWorld::SetReducedMotion(bool on) { Engine::current().System<ReducedMotion>().on = on; }

void CurvedWorld::OnEnable() { CurvatureID = Shader::PropertyToID("_Curvature"); }

void CurvedWorld::Update() {
  const Vector3 c = reducedMotion() ? Vector3(0) : Curvature;
  Shader::SetGlobalVector(CurvatureID, Vector4(c.x, c.y, c.z, 0.0f));
}
