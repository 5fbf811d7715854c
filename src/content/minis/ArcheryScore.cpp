/*
 * Compares the targets' shared hit total and the bow's shot count with the last pair shown, and
 * rewrites the line when either differs.
 */
#include "content/minis/ArcheryScore.h"

#include <cstdio>

#include "content/minis/ArcheryTarget.h"

// The total is static and outlives the scene, so a replay would otherwise carry on from the old
// score.
void ArcheryScore::Start() { ArcheryTarget::ResetHits(); }

int ArcheryScore::shots() const {
  const bow* b = shooter.get();
  return b ? b->shotsFired() : 0;
}

void ArcheryScore::Update() {
  engine::Text* t = status.get();
  const int hits = ArcheryTarget::hits();
  const int arrows = shots();
  if (!t || (hits == m_Shown->hits && arrows == m_Shown->shots)) return;
  m_Shown = Shown{hits, arrows};
  char text[64];
  std::snprintf(text, sizeof text, "Hits: %d   Arrows: %d", hits, arrows);
  t->text.reserve(96);  // the line keeps its room as its numbers grow
  t->text = text;
}
