#include "platform/ui/EventSystem.h"

#include "platform/core/Engine.h"
#include "platform/ui/UiSystem.h"

namespace engine {

namespace {
// Looked up on each call instead of cached, so calls follow whichever engine is current.
UiSystem& Ui() { return Engine::current().System<UiSystem>(); }
}  // namespace

bool EventSystem::IsPointerOverGameObject() { return Ui().IsAnyPointerOverGameObject(); }
bool EventSystem::IsPointerOverGameObject(int pointerId) { return Ui().IsPointerOverGameObject(pointerId); }
GameObject* EventSystem::RaycastTop(const Vector2& screen) { return Ui().Raycast(screen); }

}  // namespace engine
