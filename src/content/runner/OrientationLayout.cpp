/*
 * Keeps screen groups and scene transforms matched to the screen's shape. Add and AddSpot store
 * both placements and put the current one in place at once; Update then compares the shape with
 * m_Applied and calls Apply only when they differ. Entries whose handle gives null are skipped.
 */
#include "content/runner/OrientationLayout.h"

#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"

using namespace engine;

namespace {
void Place(RectTransform* r, const OrientationLayout::Placement& p) {
  r->anchorMin = r->anchorMax = r->pivot = p.anchor;
  r->anchoredPosition = p.position;
  r->sizeDelta = p.size;
}
}  // namespace

// A square screen counts as landscape, since equal sides fail the test.
bool OrientationLayout::IsPortrait() { return Screen::height() > Screen::width(); }

void OrientationLayout::Add(RectTransform* rect, const Placement& portrait, const Placement& landscape) {
  entries.push_back({rect, portrait, landscape});
  Place(rect, IsPortrait() ? portrait : landscape);
}

namespace {
void Put(const OrientationLayout::Spot& s, bool portrait) {
  Transform* t = s.transform.get();
  if (!t) return;
  t->setLocalPosition(portrait ? s.portrait : s.landscape);
  t->setLocalEulerAngles(portrait ? s.portraitEuler : s.landscapeEuler);
}
}  // namespace

void OrientationLayout::AddSpot(const Spot& spot) {
  spots.push_back(spot);
  Put(spot, IsPortrait());
}

void OrientationLayout::Apply(bool portrait) {
  for (const Entry& e : entries)
    if (RectTransform* r = e.rect.get()) Place(r, portrait ? e.portrait : e.landscape);
  for (const Spot& s : spots) Put(s, portrait);
  m_Applied = portrait ? 1 : 2;
}

void OrientationLayout::Update() {
  // Adding an entry leaves m_Applied alone, so the first Update still runs Apply once.
  const bool portrait = IsPortrait();
  if (*m_Applied != (portrait ? 1 : 2)) Apply(portrait);
}
