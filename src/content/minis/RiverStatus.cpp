/*
 * Turns the raft's z and the two trails' sizes into the status line, rewriting it only when a
 * shown number changes.
 */
#include "content/minis/RiverStatus.h"

#include <cstdio>

void RiverStatus::Update() {
  engine::Transform* r = raft.get();
  engine::Text* t = status.get();
  if (!r || !t) return;
  const int metres = static_cast<int>(r->position().z);
  const size_t tiles = (river ? river->trail().size() : 0) + (banks ? banks->trail().size() : 0);
  // Metres start at -1, so a raft still at z = 0 gets its first line.
  if (metres == m_Shown->metres && tiles == m_Shown->tiles) return;
  m_Shown = Shown{metres, tiles};
  char text[64];
  std::snprintf(text, sizeof text, "%d m down the river   %zu tiles", metres, tiles);
  t->text.reserve(96);  // the line keeps its room as its numbers grow
  t->text = text;
}
