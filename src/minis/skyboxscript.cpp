/*
 * Derives the sky's angle from elapsed time instead of adding a step per frame: 10 seconds at 1.5
 * gives 15 degrees.
 */
#include "minis/skyboxscript.h"

#include "platform/core/Time.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Shader.h"

using namespace engine;

void skyboxscript::Update() {
  static const int kRotation = Shader::PropertyToID("_Rotation");
  if (const std::shared_ptr<Material> sky = RenderSettings::skybox())
    sky->SetFloat(kRotation, Time::timeSinceLevelLoad() * srota);
}
