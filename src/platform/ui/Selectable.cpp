/*
 * Keeps a widget's pointer flags and shows the state that follows from them on its target graphic.
 * The pointer handlers change a flag and then call EvaluateAndTransition, which derives the state
 * afresh through currentSelectionState, so no state is stored that could fall out of step. Which
 * object is selected is held by the UiSystem and does not affect the look.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiSystem.h"

namespace engine {

void Selectable::setInteractable(bool interactable) {
  if (m_Interactable == interactable) return;
  m_Interactable = interactable;
  if (!interactable) {
    // A widget switched off while selected gives the selection up.
    if (Engine* e = Engine::currentOrNull())
      if (auto* ui = e->FindSystem<UiSystem>())
        if (ui->selectedGameObject() == gameObject()) ui->SetSelectedGameObject(nullptr);
  }
  EvaluateAndTransition();
}

bool Selectable::IsInteractable() const { return m_Interactable && isActiveAndEnabled(); }

Selectable::SelectionState Selectable::currentSelectionState() const {
  // The order of the tests sets the precedence. A press dragged off the widget shows Normal, and
  // shows Pressed again if the pointer returns before release.
  if (!IsInteractable()) return SelectionState::Disabled;
  if (m_Run->pointerDown && m_Run->pointerInside) return SelectionState::Pressed;
  if (m_Run->pointerInside) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

Image* Selectable::image() const { return dynamic_cast<Image*>(targetGraphic.get()); }

void Selectable::Select() {
  if (!isActiveAndEnabled()) return;
  Engine::current().System<UiSystem>().SetSelectedGameObject(gameObject());
}

void Selectable::Awake() {
  UIBehaviour::Awake();
  if (!targetGraphic) targetGraphic = gameObject()->GetComponent<Graphic>();
}

void Selectable::OnEnable() { EvaluateAndTransition(); }

void Selectable::OnDisable() {
  // Without this, a widget hidden under a held pointer would still count as pressed when shown
  // again.
  m_Run->pointerInside = false;
  m_Run->pointerDown = false;
  if (Engine* e = Engine::currentOrNull())
    if (auto* ui = e->FindSystem<UiSystem>()) ui->ForgetSelected(gameObject());
  // Clear the state look: a widget shown again starts plain.
  if (Graphic* g = targetGraphic.get()) g->CrossFadeColor(Color(1, 1, 1, 1));
  // Runs whatever the transition is, so a swapped sprite does not linger after the transition has
  // been changed.
  if (Image* img = image()) img->overrideSprite.reset();
}

uint32_t Selectable::handledEvents() const {
  using namespace ui_event;
  return kEnter | kExit | kDown | kUp | kSelect | kDeselect;
}

void Selectable::OnPointerEnter(PointerEventData&) {
  m_Run->pointerInside = true;
  EvaluateAndTransition();
}

void Selectable::OnPointerExit(PointerEventData&) {
  m_Run->pointerInside = false;
  EvaluateAndTransition();
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (IsInteractable()) Select();
  // Recorded even when the widget is not interactable, so one enabled during a held press goes
  // straight to Pressed.
  m_Run->pointerDown = true;
  EvaluateAndTransition();
}

void Selectable::OnPointerUp(PointerEventData&) {
  m_Run->pointerDown = false;
  EvaluateAndTransition();
}

void Selectable::EvaluateAndTransition() {
  const SelectionState s = currentSelectionState();
  switch (transition) {
    case Transition::None:
      break;
    case Transition::ColorTint: {
      Graphic* g = targetGraphic.get();
      if (!g) break;
      const Color* c = &colors.normalColor;
      // The state matches at most one of these tests; Normal matches none and keeps normalColor.
      if (s == SelectionState::Highlighted) c = &colors.highlightedColor;
      if (s == SelectionState::Pressed) c = &colors.pressedColor;
      if (s == SelectionState::Disabled) c = &colors.disabledColor;
      g->CrossFadeColor(*c * colors.colorMultiplier);
      break;
    }
    case Transition::SpriteSwap: {
      Image* img = image();
      if (!img) break;
      if (s == SelectionState::Highlighted) img->overrideSprite = spriteState.highlightedSprite;
      else if (s == SelectionState::Pressed) img->overrideSprite = spriteState.pressedSprite;
      else if (s == SelectionState::Disabled) img->overrideSprite = spriteState.disabledSprite;
      else img->overrideSprite.reset();
      break;
    }
  }
}

}  // namespace engine
