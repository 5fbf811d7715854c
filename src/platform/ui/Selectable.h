#pragma once
// Base of the widgets a player presses: buttons, sliders, input fields. It tracks whether
// a pointer is over it and pressed on it, and shows its state on its target graphic: a
// tint from `colors` (ColorTint) or a picture from `spriteState` (SpriteSwap). States:
// Disabled (not interactable), Pressed (pressed with the pointer still over it),
// Highlighted (a mouse over it), Normal. Transitions are immediate.
//
// A widget that is not interactable still catches presses through its graphic (so nothing
// under it reacts) but does nothing with them.
//
// targetGraphic may be null; Awake takes the object's own graphic when it is.

#include "platform/core/Handle.h"
#include "platform/ui/ColorBlock.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/SpriteState.h"
#include "platform/ui/UIBehaviour.h"

namespace engine {

class Image;

class Selectable : public UIBehaviour {
 public:
  enum class Transition { None, ColorTint, SpriteSwap };
  enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

  Selectable() = default;

  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  SpriteState spriteState;
  Handle<Graphic> targetGraphic;

  bool interactable() const { return m_Interactable; }
  void setInteractable(bool interactable);
  // Interactable and live.
  bool IsInteractable() const;
  SelectionState currentSelectionState() const;
  // targetGraphic when it is an image; may be null.
  Image* image() const;

  // Makes this the event system's selected object.
  void Select();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  uint32_t handledEvents() const override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnSelect() override {}
  void OnDeselect() override {}

 protected:
  bool isPointerInside() const { return m_Run->pointerInside; }
  bool isPointerDown() const { return m_Run->pointerDown; }
  void EvaluateAndTransition();

 private:
  bool m_Interactable = true;
  // The pointer's state over the widget; clear in a copy.
  struct RunState {
    bool pointerInside = false;
    bool pointerDown = false;
  };
  Fresh<RunState> m_Run;
};

}  // namespace engine
