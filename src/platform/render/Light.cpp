/*
 * Keeps the light in the RenderSystem's register exactly while it is enabled.
 */
#include "platform/render/Light.h"

#include "platform/render/RenderSystem.h"

namespace engine {

void Light::OnEnable() { RenderSystem::Get().Register(this); }
void Light::OnDisable() {
  // Find() can return null, and there is then nothing to leave.
  if (auto* rs = RenderSystem::Find()) rs->Unregister(this);
}

}  // namespace engine
