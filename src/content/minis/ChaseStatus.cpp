/*
 * Rounds distance and time to tenths, packs them into one key and rebuilds the text only when that
 * key changes.
 */
#include "content/minis/ChaseStatus.h"

#include <cmath>
#include <cstdio>

void ChaseStatus::Update() {
  const distbyspeed* d = chase.get();
  engine::Text* t = status.get();
  if (!d || !t) return;
  const int metres = static_cast<int>(std::lround(d->Distance * 10));
  // An infinite time has no integer value, so 9999 stands in for it.
  const int tenths = std::isinf(d->TimeBetweenObjects) ? 9999 : static_cast<int>(std::lround(d->TimeBetweenObjects * 10));
  // 12.3 m and 4.5 s give 1 + 1230000 + 45 = 1230046; the 1 keeps two zero figures apart from the
  // initial 0.
  const int key = 1 + metres * 10000 + tenths;
  if (key == *m_Shown) return;
  m_Shown = key;
  char text[80];
  if (metres == 0)
    std::snprintf(text, sizeof text, "The bird has caught the kite");
  else
    std::snprintf(text, sizeof text, "The bird is %.1f m away: %.1f s at its speed", metres / 10.0, tenths / 10.0);
  t->text.reserve(96);  // the line keeps its room as its numbers grow
  t->text = text;
}
