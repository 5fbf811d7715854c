/*
 * Swaps the previous set-up object for a new copy of the template carrying the asked size; with no
 * template set, the previous one stays.
 */
#include "content/minis/WindowSizer.h"

#include "minis/test.h"

using namespace engine;

void WindowSizer::Ask(int width, int height, bool fullscreen) {
  GameObject* tmpl = setupTemplate.get();
  if (!tmpl) return;
  if (GameObject* last = m_Last->get()) Object::Destroy(last);
  GameObject* made = Instantiate(tmpl);
  if (test* t = made->GetComponent<test>()) {
    t->X = width;
    t->Y = height;
    t->fullscreen = fullscreen;
  }
  m_Last = Handle<GameObject>(made);
}
