/*
 * Publishes the bend at each Update, so a changed Curvature or switch needs no re-enabling.
 */
#include "track/CurvedWorld.h"

#include "platform/render/Shader.h"

using namespace engine;

void CurvedWorld::OnEnable() { CurvatureID = Shader::PropertyToID("_Curvature"); }

void CurvedWorld::Update() {
  const Vector3 c = s_ReducedMotion ? Vector3(0) : Curvature;
  Shader::SetGlobalVector(CurvatureID, Vector4(c.x, c.y, c.z, 0.0f));
}
