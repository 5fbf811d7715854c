#include "content/minis/ArcheryScore.h"

#include <cstdio>

#include "content/minis/ArcheryTarget.h"
#include "minis/PrimaryPointer.h"

void ArcheryScore::Start() { ArcheryTarget::ResetHits(); }

void ArcheryScore::Update() {
  if (PrimaryPointer::pressedThisFrame()) m_Shots = *m_Shots + 1;
  engine::Text* t = status.get();
  const int hits = ArcheryTarget::hits();
  if (!t || (hits == m_Shown->hits && *m_Shots == m_Shown->shots)) return;
  m_Shown = Shown{hits, *m_Shots};
  char text[64];
  std::snprintf(text, sizeof text, "Hits: %d   Arrows: %d", hits, *m_Shots);
  t->text.reserve(96);  // the line keeps its room as its numbers grow
  t->text = text;
}
