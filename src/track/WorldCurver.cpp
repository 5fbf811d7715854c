/*
 * The shader property id is looked up on enable, so each update only has to push a number.
 */
#include "track/WorldCurver.h"

#include "platform/render/Shader.h"
#include "track/CurvedWorld.h"

using namespace engine;

void WorldCurver::OnEnable() { m_CurveStrengthID = Shader::PropertyToID("_CurveStrength"); }

void WorldCurver::Update() {
  Shader::SetGlobalFloat(m_CurveStrengthID, CurvedWorld::reducedMotion() ? 0.0f : curveStrength);
}
