/*
 * Keeps one station active at a time. Clicks and keys can share Select, which updates objects,
 * captions and hint together; Update only turns key presses into a step.
 */
#include "content/minis/StationTabs.h"

#include "content/menus/MenuWidgets.h"
#include "platform/input/Input.h"

using namespace engine;

void StationTabs::Select(int index) {
  // An index out of range changes nothing, which also covers an empty list when Start selects 0.
  if (index < 0 || index >= static_cast<int>(stations.size())) return;
  m_Selected = index;
  for (int i = 0; i < static_cast<int>(stations.size()); ++i) {
    const Station& s = stations[static_cast<size_t>(i)];
    const bool on = i == index;
    if (GameObject* r = s.root.get()) r->SetActive(on);
    if (GameObject* w = s.widgets.get()) w->SetActive(on);
    if (Text* caption = MenuWidgets::CaptionOf(s.tab.get())) caption->color = on ? MenuWidgets::kAccent : Color::white();
  }
  if (Text* h = hint.get()) h->text = stations[static_cast<size_t>(index)].hint;
  if (Text* st = status.get()) st->text.clear();
}

void StationTabs::Update() {
  const int n = static_cast<int>(stations.size());
  if (n == 0) return;
  int step = 0;
  if (Input::GetKeyDown(KeyCode::Tab))
    step = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift) ? -1 : 1;
  if (Input::GetKeyDown(KeyCode::PageDown) || Input::GetKeyDown(KeyCode::JoystickButton5)) step = 1;
  if (Input::GetKeyDown(KeyCode::PageUp) || Input::GetKeyDown(KeyCode::JoystickButton4)) step = -1;
  // Adding n keeps the remainder from going negative: stepping back from 0 among 4 stations gives
  // (0 - 1 + 4) % 4 = 3.
  if (step != 0) Select((*m_Selected + step + n) % n);
}
