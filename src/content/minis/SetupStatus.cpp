/*
 * Compares a snapshot of the set-up state and screen size with the last one written, and rewrites
 * the line only on a difference.
 */
#include "content/minis/SetupStatus.h"

#include <cstdio>

#include "content/minis/SeatControl.h"
#include "minis/Analytics.h"
#include "minis/SocialNetwork.h"
#include "platform/input/Input.h"

using namespace engine;

void SetupStatus::Update() {
  Text* t = status.get();
  if (!t) return;
  // A seat without a parent has been let go, so the line is left to SeatControl.
  if (const SeatControl* s = seat.get(); s && s->seat && !s->seat->transform()->parent()) return;
  // The leading true makes the first snapshot differ from an empty one even with everything off.
  const Shown now{true, Analytics::isInitialized(), SocialNetwork::IsInitialized(), SocialNetwork::activationCount(),
                  Screen::width(), Screen::height()};
  if (now == *m_Shown) return;
  m_Shown = now;
  char text[96];
  std::snprintf(text, sizeof text, "Analytics %s, social %s (%d returns), %d x %d",
                Analytics::isInitialized() ? "on" : "off", SocialNetwork::IsInitialized() ? "on" : "off",
                SocialNetwork::activationCount(), Screen::width(), Screen::height());
  t->text.reserve(96);  // the line keeps its room as its numbers grow
  t->text = text;
}
