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
#include "platform/core/GameObject.h"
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
  // The highlight is round the selected button (a key has moved it, or Select showed it).
  bool highlightShown() const { return m_State->shown; }
  // Moves the highlight by `step` buttons (wrapping), skipping unusable ones.
  void Move(int step);
  void Submit();
  // Selects the button at `index`, or the next usable one after it (for a list just handed
  // over); with `show` the highlight goes round it at once, else it hides until a key moves
  // it.
  void Select(int index, bool show);
  void SelectFirst(bool show) { Select(0, show); }
  // Screens with panels over them: SteerScreen hands the keys to the screen's own buttons
  // (as the screen is shown); FollowPanel, called every frame with the panel open now (null:
  // none), hands them to that panel's buttons when it opens, gathering them again every frame
  // when `rebuilds` (a panel whose rows come and go), and back to the screen's when it closes.
  // The highlight starts on the panel's first button and goes back to the screen's button
  // that opened it, shown at once for a keyboard or gamepad player.
  void SteerScreen(const std::vector<engine::Handle<engine::Button>>& screen);
  void FollowPanel(engine::GameObject* panel, const std::vector<engine::Handle<engine::Button>>& screen,
                   bool rebuilds);
  engine::GameObject* followedPanel() const { return m_Panel->panel.get(); }

  // For a screen that reads its own keys and drives a disabled navigator (letters may be
  // typed there): the arrows and the d-pad step through the buttons in order (up and left
  // back, down and right on), and Return, Space or A press the highlighted one.
  void ReadArrowKeys();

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
  };
  engine::Fresh<State> m_State;
  struct PanelState {
    engine::Handle<engine::GameObject> panel;  // the panel steered now; null: the screen
    int screenSelection = 0;                   // the screen's selection while it is open
    std::vector<engine::Button*> found;        // scratch
  };
  engine::Fresh<PanelState> m_Panel;
};
