/*
 * Passes one seat between the arm and two helpers. LetGo gives both the seat; Catch clears both
 * before hanging it back, so neither keeps hold of a riding seat. Update reports the position only
 * while the seat is free.
 */
#include "content/minis/SeatControl.h"

#include <cmath>
#include <cstdio>

using namespace engine;

void SeatControl::LetGo() {
  if (detachchild* d = detacher.get()) d->a = seat;
  if (convertGtoT* c = converter.get()) c->a = seat;
  m_Free = true;
  m_Shown = 0;
}

void SeatControl::Catch() {
  if (detachchild* d = detacher.get()) {
    d->a.reset();
    d->next = false;
  }
  if (convertGtoT* c = converter.get()) c->a.reset();
  GameObject* s = seat.get();
  Transform* a = arm.get();
  if (s && a) {
    s->transform()->SetParent(a, false);
    s->transform()->setLocalPosition(seatOnArm);
    s->transform()->setLocalRotation(math::Identity());
  }
  m_Free = false;
  m_Shown = 0;
  if (Text* t = status.get()) t->text = "The seat rides the carousel";
}

void SeatControl::Update() {
  Text* t = status.get();
  const convertGtoT* c = converter.get();
  if (!t || !*m_Free || !c || !c->Value) return;
  const Vector3 p = c->Value->position();
  // Packs both coordinates in tenths: (1.2, 0.5) gives 1 + 12000 + 5 = 12006. The added 1 keeps
  // (0, 0) apart from 0, which means nothing is shown yet.
  const int key = 1 + static_cast<int>(std::lround(p.x * 10)) * 1000 + static_cast<int>(std::lround(p.y * 10));
  if (key == *m_Shown) return;
  m_Shown = key;
  char text[80];
  std::snprintf(text, sizeof text, "The seat was let go at (%.1f, %.1f)", p.x, p.y);
  t->text.reserve(96);  // the line keeps its room as its numbers grow
  t->text = text;
}

void SeatControl::OnDisable() {
  if (*m_Free) Catch();
}
