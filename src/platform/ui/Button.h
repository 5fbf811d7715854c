#pragma once
// A button: a click (press and release over it) calls the onClick listeners when it is
// interactable.

#include "platform/ui/Event.h"
#include "platform/ui/Selectable.h"

namespace engine {

class Button final : public Selectable {
  ENGINE_COMPONENT(Button)
 public:
  Button() = default;
  Button(const Button& o) = default;

  Event<> onClick;

  // What a click does: calls onClick when interactable and live.
  void Press();

  uint32_t handledEvents() const override { return Selectable::handledEvents() | ui_event::kClick; }
  void OnPointerClick(PointerEventData& e) override;
};

}  // namespace engine
