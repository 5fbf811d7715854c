#include "content/minis/ScratchTools.h"

#include <cstdio>

#include "content/menus/MenuWidgets.h"
#include "content/minis/MinisContent.h"
#include "minis/drag.h"
#include "minis/paintGA.h"
#include "platform/render/SpriteRenderer.h"

using namespace engine;

void ScratchTools::Select(Tool t) {
  m_Tool = t;
  paintGA::SetToolType(t == Tool::Dots ? "dots" : "eraser");
  drag::SetToolType(t == Tool::Pen ? "pen" : "eraser");
  if (draw* d = card.get()) d->setEnabled(t == Tool::Scratch);
  if (GameObject* c = coin.get()) c->SetActive(t == Tool::Scratch);
  if (GameObject* p = pen.get()) p->SetActive(t == Tool::Pen);
  if (t == Tool::Dots && !palette.empty()) {
    if (GameObject* dot = dotTemplate.get())
      if (auto* sr = dot->GetComponent<SpriteRenderer>()) sr->color = palette[static_cast<size_t>(*m_Colour) % palette.size()];
    m_Colour = *m_Colour + 1;
  }
  Button* buttons[] = {scratchButton.get(), dotsButton.get(), penButton.get()};
  for (int i = 0; i < 3; ++i)
    if (Text* caption = MenuWidgets::CaptionOf(buttons[i]))
      caption->color = i == static_cast<int>(t) ? MenuWidgets::kAccent : Color::white();
}

void ScratchTools::Clear() {
  std::vector<GameObject*> dots;
  GameObject::FindGameObjectsWithTag(MinisContent::kDotTag, dots);
  for (GameObject* d : dots) Object::Destroy(d);
}

void ScratchTools::Update() {
  const draw* d = card.get();
  Text* t = status.get();
  if (!d || !t || !d->texture()) return;
  const double total = static_cast<double>(d->texture()->width()) * d->texture()->height();
  const int percent = static_cast<int>(100.0 * static_cast<double>(d->erasedPixels()) / total);
  // The flag lets the first 0 % line through, as the stored number also starts at 0.
  if (*m_Shown && percent == *m_ShownPercent) return;  // the text changes only with the number
  m_Shown = true;
  m_ShownPercent = percent;
  char text[64];
  if (percent >= 60)
    std::snprintf(text, sizeof text, "%d %% scratched: a fishbone for you!", percent);
  else
    std::snprintf(text, sizeof text, "%d %% scratched", percent);
  t->text.reserve(96);  // the line keeps its room as its numbers grow
  t->text = text;
}
