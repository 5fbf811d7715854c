#pragma once
// Keyboard and gamepad control of a screen of buttons: the arrow keys, WASD and the d-pad
// move a highlight over `buttons` (laid out in rows of `columns`), and Return, Space or a
// gamepad's A press the highlighted one (the first, until the highlight has moved).
// Buttons that are inactive or not interactable are stepped over. The mouse and touches
// keep working as they do; the highlight shows from the first key that moves it.
//
// `highlight` (may be null) is an outline that is placed around the highlighted button.
// With `grid` set the rows are the grid's own (as many columns as fit its width), and with
// `scroll` set the list scrolls to keep the highlighted row in view.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/Handle.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

class ButtonNavigator final : public engine::Behaviour {
  ENGINE_COMPONENT(ButtonNavigator)
 public:
  std::vector<engine::Handle<engine::Button>> buttons;
  int columns = 1;
  engine::Handle<engine::RectTransform> highlight;  // may be null
  float highlightMargin = 8;                        // canvas units around the button
  engine::Handle<engine::GridLayoutGroup> grid;      // may be null
  engine::Handle<engine::ScrollRect> scroll;         // may be null
  // Buttons per row: the grid's columns when it is set, else `columns`.
  int rowLength() const;

  int selectedIndex() const { return m_State->selected; }
  // Moves the highlight by `step` buttons (wrapping), skipping unusable ones.
  void Move(int step);
  void Submit();
  // Selects the button at `index`, or the next usable one after it (for a list just handed
  // over); with `show` the highlight goes round it at once, else it hides until a key moves
  // it.
  void Select(int index, bool show);
  void SelectFirst(bool show) { Select(0, show); }
  // A panel opened over the screen (the buttons now being the panel's): the highlight starts
  // on its first button and the screen's selection is kept; closed (the screen's buttons
  // handed back): the highlight goes back to the kept one. Shown at once for a keyboard or
  // gamepad player, hidden for a mouse or a finger.
  void PanelOpened();
  void PanelClosed();

  void Start() override;
  void Update() override;

 private:
  bool Usable(int index) const;
  void Step(int step);  // moves the selection only
  void PlaceHighlight();
  void ScrollIntoView();
  struct State {
    int selected = 0;
    bool shown = false;
    int screenSelection = 0;  // the screen's selection while a panel is open
  };
  engine::Fresh<State> m_State;
};
