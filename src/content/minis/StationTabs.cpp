#include "content/minis/StationTabs.h"

#include "content/menus/MenuWidgets.h"

using namespace engine;

void StationTabs::Select(int index) {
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
