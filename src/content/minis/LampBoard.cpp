/*
 * SetWord passes the word to stringcompare, and LateUpdate reads the resulting flags, packs them
 * into one number and repaints the lamps when it differs from the last.
 */
#include "content/minis/LampBoard.h"

#include "platform/render/Material.h"

using namespace engine;

namespace {
void Glow(Renderer* lamp, bool on, Color c) {
  if (!lamp) return;
  const MaterialPtr m = lamp->material();
  // A dark lamp keeps a fifth of its colour in the grey, so its hue still shows.
  if (m) m->setColor(on ? c : Color::Lerp(c, Color(0.18f, 0.18f, 0.2f), 0.8f));
}
}  // namespace

void LampBoard::SetWord(const std::string& word) {
  if (stringcompare* s = words.get()) s->mainvalue = word;
  if (Text* t = status.get()) t->text = "\"" + word + "\"";
}

void LampBoard::LateUpdate() {
  const stringcompare* s = words.get();
  if (!s) return;
  // Red and blue give 1 + 1 + 4 = 6. All dark gives 1, not the initial 0, so the first pass paints
  // every lamp that is set.
  const int lit = 1 + (s->red1 ? 1 : 0) + (s->green1 ? 2 : 0) + (s->blue1 ? 4 : 0) + (s->yellow1 ? 8 : 0) +
                  (s->brown1 ? 16 : 0);
  if (lit == *m_Lit) return;  // the materials change only when a lamp does
  m_Lit = lit;
  Glow(red.get(), s->red1, {0.95f, 0.15f, 0.15f});
  Glow(green.get(), s->green1, {0.20f, 0.85f, 0.25f});
  Glow(blue.get(), s->blue1, {0.20f, 0.45f, 1.0f});
  Glow(yellow.get(), s->yellow1, {1.0f, 0.88f, 0.15f});
  Glow(brown.get(), s->brown1, {0.60f, 0.36f, 0.15f});
}
