/*
 * Moves a selection through a list of buttons by keys or gamepad, and presses the selected one.
 * Update and ReadArrowKeys are two ways to read the keys; both end in Move and Submit. Move picks
 * the new index, then places the highlight and scrolls the list to it. SteerScreen and FollowPanel
 * swap the button list when a panel opens or closes, sharing the one selection index.
 */
#include "minis/ButtonNavigator.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"

using namespace engine;

namespace {
bool Down(KeyCode a, KeyCode b, KeyCode c) {
  return Input::GetKeyDown(a) || Input::GetKeyDown(b) || Input::GetKeyDown(c);
}
}  // namespace

void ButtonNavigator::Start() {
  if (RectTransform* h = highlight.get()) h->gameObject()->SetActive(false);
  if (!Usable(m_State->selected)) Step(1);
}

// Checked again at each use, because a button can vanish or be disabled after it was selected.
bool ButtonNavigator::Usable(int index) const {
  if (index < 0 || index >= static_cast<int>(buttons.size())) return false;
  const Button* b = buttons[static_cast<size_t>(index)].get();
  return b && b->gameObject()->activeInHierarchy() && b->IsInteractable();
}

// Tries at most n places, and leaves the selection alone when none is usable. The double modulo
// keeps the index in range for negative steps: with 5 buttons, -1 from 0 gives (-1 + 5) % 5 = 4.
void ButtonNavigator::Step(int step) {
  const int n = static_cast<int>(buttons.size());
  if (n == 0 || step == 0) return;
  int i = m_State->selected;
  for (int tries = 0; tries < n; ++tries) {
    i = ((i + step) % n + n) % n;
    if (Usable(i)) {
      m_State->selected = i;
      return;
    }
  }
}

void ButtonNavigator::Move(int step) {
  const int n = static_cast<int>(buttons.size());
  const int at = m_State->selected;
  if (n > 0 && (step > 1 || step < -1) && (at + step >= n || at + step < 0)) {
    // A row step off the grid lands on the last (or first) button, such as a "Back" button
    // below a list; from there it wraps round.
    const int edge = step > 0 ? n - 1 : 0;
    // With 7 buttons in rows of 3, moving down from 5 would reach 8, so it lands on 6; down again
    // from 6 goes to 0.
    const int target = at == edge ? (step > 0 ? 0 : n - 1) : edge;
    m_State->selected = target;
    // The target may be unusable, so the search goes on one button at a time in the same
    // direction.
    if (!Usable(target)) Step(step > 0 ? 1 : -1);
  } else {
    Step(step);
  }
  m_State->shown = true;
  PlaceHighlight();
  ScrollIntoView();
}

int ButtonNavigator::rowLength() const {
  const GridLayoutGroup* g = grid.get();
  if (!g || !g->rectTransform()) return columns > 0 ? columns : 1;
  const Rect r = g->rectTransform()->rect();
  int cols = 1, rows = 1;
  g->GridSize({r.width, r.height}, static_cast<int>(buttons.size()), cols, rows);
  return cols > 0 ? cols : 1;
}

void ButtonNavigator::ScrollIntoView() {
  ScrollRect* s = scroll.get();
  const GridLayoutGroup* g = grid.get();
  if (!s || !g) return;
  // Rows of the grid's buttons only; a selection past them (a button below the list)
  // leaves the list where it is.
  int inGrid = 0;
  for (const auto& b : buttons)
    if (b.get() && b->transform()->parent() == g->transform()) ++inGrid;
  if (m_State->selected >= inGrid) return;
  const int cols = rowLength();
  // Rounds up so that a partly filled last row counts: 10 buttons in 3 columns make 4 rows.
  const int rows = (inGrid + cols - 1) / cols;
  const int row = m_State->selected / cols;
  s->StopMovement();
  // 1 is the top of the list and 0 the bottom: row 1 of 4 gives 1 - 1/3, about 0.67. A single row
  // stays at the top, which also avoids dividing by zero.
  s->setVerticalNormalizedPosition(rows > 1 ? 1.0f - static_cast<float>(row) / static_cast<float>(rows - 1) : 1.0f);
}

void ButtonNavigator::Select(int index, bool show) {
  // An index outside the list falls back to 0, and the next line moves on if that button is
  // unusable.
  m_State->selected = index >= 0 && index < static_cast<int>(buttons.size()) ? index : 0;
  if (!Usable(m_State->selected)) Step(1);
  m_State->shown = show;
  if (show)
    PlaceHighlight();
  else if (RectTransform* h = highlight.get())
    h->gameObject()->SetActive(false);
}

void ButtonNavigator::Submit() {
  if (!Usable(m_State->selected)) return;
  buttons[static_cast<size_t>(m_State->selected)]->Press();
}

void ButtonNavigator::PlaceHighlight() {
  RectTransform* h = highlight.get();
  if (!h || !m_State->shown || !Usable(m_State->selected)) return;
  Button* b = buttons[static_cast<size_t>(m_State->selected)].get();
  h->transform()->SetParent(b->transform(), false);
  h->anchorMin = {0, 0};
  h->anchorMax = {1, 1};
  h->pivot = {0.5f, 0.5f};
  h->anchoredPosition = {0, 0};
  // The anchors span the whole button, so the size is relative to it: twice the margin leaves one
  // margin on each side.
  h->sizeDelta = {2 * highlightMargin, 2 * highlightMargin};
  h->transform()->SetAsLastSibling();
  h->gameObject()->SetActive(true);
}

void ButtonNavigator::Update() {
  const int rowStep = rowLength();
  if (Down(KeyCode::UpArrow, KeyCode::W, KeyCode::JoystickDpadUp)) Move(-rowStep);
  if (Down(KeyCode::DownArrow, KeyCode::S, KeyCode::JoystickDpadDown)) Move(rowStep);
  // In a single column, left and right do nothing, as up and down already move by one.
  if (rowStep > 1) {
    if (Down(KeyCode::LeftArrow, KeyCode::A, KeyCode::JoystickDpadLeft)) Move(-1);
    if (Down(KeyCode::RightArrow, KeyCode::D, KeyCode::JoystickDpadRight)) Move(1);
  }
  if (Down(KeyCode::Return, KeyCode::Space, KeyCode::JoystickButton0)) Submit();
}

// Treats the buttons as one line whatever the grid: up and left go back, down and right go on.
void ButtonNavigator::ReadArrowKeys() {
  const bool back = Down(KeyCode::UpArrow, KeyCode::LeftArrow, KeyCode::JoystickDpadUp) ||
                    Input::GetKeyDown(KeyCode::JoystickDpadLeft);
  const bool on = Down(KeyCode::DownArrow, KeyCode::RightArrow, KeyCode::JoystickDpadDown) ||
                  Input::GetKeyDown(KeyCode::JoystickDpadRight);
  if (back) Move(-1);
  if (on) Move(1);
  if (Down(KeyCode::Return, KeyCode::Space, KeyCode::JoystickButton0)) Submit();
}

namespace {
// The highlight is shown at once only when the last input was neither touch nor mouse.
bool KeysInUse() {
  const engine::InputKind last = engine::Input::lastInputKind();
  return last != engine::InputKind::Touch && last != engine::InputKind::Mouse;
}
}  // namespace

void ButtonNavigator::SteerScreen(const std::vector<Handle<Button>>& screen) {
  buttons = screen;
  // Forgetting the panel makes the next FollowPanel call that names one count as an opening.
  m_Panel->panel = Handle<GameObject>();
}

void ButtonNavigator::FollowPanel(GameObject* panel, const std::vector<Handle<Button>>& screen, bool rebuilds) {
  PanelState& p = *m_Panel;
  const bool changed = panel != p.panel.get();
  // An unchanged panel is read again only if its buttons may have been rebuilt; the selection
  // index is then kept.
  if (!changed && !(panel && rebuilds)) return;
  if (panel) {
    p.found.clear();
    panel->GetComponentsInChildren<Button>(p.found, false);
    buttons.clear();
    for (Button* b : p.found) buttons.emplace_back(b);
  } else {
    buttons = screen;
  }
  p.panel = Handle<GameObject>(panel);
  if (!changed) return;
  // Opened: from the panel's first button (it stayed on the button behind the panel, and
  // Return pressed nothing); closed: back on the button that opened it.
  if (panel) {
    // Must be saved before Select overwrites it, since closing the panel restores it.
    p.screenSelection = m_State->selected;
    Select(0, KeysInUse());
  } else {
    Select(p.screenSelection, KeysInUse());
  }
}
