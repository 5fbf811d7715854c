/*
 * Forwards every static call to the current engine's UiSystem, which holds the selection and the
 * drag threshold, so nothing is stored here.
 */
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
GameObject* EventSystem::currentSelectedGameObject() { return Ui().selectedGameObject(); }
void EventSystem::SetSelectedGameObject(GameObject* go) { Ui().SetSelectedGameObject(go); }
float EventSystem::pixelDragThreshold() { return Ui().pixelDragThreshold; }
void EventSystem::setPixelDragThreshold(float pixels) { Ui().pixelDragThreshold = pixels; }

}  // namespace engine
