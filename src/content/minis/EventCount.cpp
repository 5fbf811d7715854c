/*
 * Notes the running broadcast total when enabled and shows the growth since, writing only when it
 * changes.
 */
#include "content/minis/EventCount.h"

#include <cstdio>

#include "minis/ScriptEvents.h"

void EventCount::OnEnable() {
  m_From = ScriptEvents::broadcastCount();
  // Makes the next Update write its line even at zero events, since sent + 1 is at least 1.
  m_Shown = 0;
}

void EventCount::Update() {
  engine::Text* t = status.get();
  const size_t sent = ScriptEvents::broadcastCount() - *m_From;
  if (!t || sent + 1 == *m_Shown) return;
  m_Shown = sent + 1;
  char text[64];
  std::snprintf(text, sizeof text, "\"jump\" sent %zu times", sent);
  t->text.reserve(96);  // the line keeps its room as its numbers grow
  t->text = text;
}
