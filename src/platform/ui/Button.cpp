/*
 * Turns a pointer click into a press that notifies the UI system's onButtonPressed listeners
 * first, then the button's own.
 */
#include "platform/ui/Button.h"

#include "platform/core/Engine.h"
#include "platform/ui/UiSystem.h"

namespace engine {

void Button::Press() {
  if (!IsInteractable()) return;
  if (Engine* e = Engine::currentOrNull())
    if (auto* ui = e->FindSystem<UiSystem>()) ui->onButtonPressed.Invoke(*this);
  onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

}  // namespace engine
