#include "content/minis/MiniSceneUi.h"

#include <algorithm>

#include "content/menus/MenuWidgets.h"
#include "minis/BackOnEscape.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace engine;
using W = MenuWidgets;

namespace {
const Color kStrip{0.07f, 0.09f, 0.15f, 0.82f};
}

MiniSceneUi::Parts MiniSceneUi::Build(const std::string& hint, float topDrop) {
  Parts parts;
  parts.canvas = W::Canvas("MiniCanvas", 10);
  Transform* c = parts.canvas;

  // The hint across the bottom of any screen; it wraps onto a second line on a narrow one.
  RectTransform* strip = RectTransform::Create("HintStrip", c);
  strip->anchorMin = {0, 0};
  strip->anchorMax = {1, 0};
  strip->pivot = {0.5f, 0};
  strip->anchoredPosition = {0, 8};
  strip->sizeDelta = {-16, 70};
  W::Panel(strip, kStrip)->raycastTarget = false;
  RectTransform* hintRect = W::Fill("Hint", strip->transform());
  hintRect->sizeDelta = {-24, 0};
  parts.hint = W::Label(hintRect, hint, 26, TextAnchor::MiddleCenter, W::kSoftText);
  parts.hint->wrap = true;

  // Across the top between the corners (the "Menu" button's and its mirror); two lines on a
  // narrow screen.
  RectTransform* statusRect = RectTransform::Create("Status", c);
  statusRect->anchorMin = {0, 1};
  statusRect->anchorMax = {1, 1};
  statusRect->pivot = {0.5f, 1};
  statusRect->anchoredPosition = {0, -12 - topDrop};
  statusRect->sizeDelta = {-2 * 176, 76};
  parts.status = W::Label(statusRect, "", 30, TextAnchor::MiddleCenter);
  parts.status->wrap = true;
  parts.status->outlineColor = W::kOutline;
  parts.status->outlineWidth = 3;

  GameObject* keys = GameObject::Create("BackKeys", c);
  parts.back = keys->AddComponent<BackOnEscape>();
  parts.back->backScene = kMenuScene;
  Handle<BackOnEscape> back(parts.back);
  W::MakeButton("Menu", c, {1, 1}, {-16, -16 - topDrop}, {150, 66}, "Menu",
                [back] {
                  if (BackOnEscape* b = back.get()) b->GoBack();
                },
                W::Style::Secondary);
  return parts;
}

Button* MiniSceneUi::RowButton(const Parts& ui, int index, int count, const std::string& caption,
                               std::function<void()> onClick, int row, Transform* parent) {
  // Sized to fit a portrait phone's 720 units: at most 136 wide each.
  const float width = std::min(200.0f, 680.0f / static_cast<float>(std::max(count, 1)) - 8.0f);
  const float step = width + 8.0f;
  // Centres the row on the canvas: with 4 buttons the width is 162 and the step 170, so index 0
  // lands at x = -255 and index 3 at 255.
  const float x = (static_cast<float>(index) - static_cast<float>(count - 1) * 0.5f) * step;
  Button* b = W::MakeButton(caption.c_str(), parent ? parent : ui.canvas, {0.5f, 0},
                            {x, 88 + 72 * static_cast<float>(row)}, {width, 64}, caption, std::move(onClick),
                            W::Style::Secondary);
  if (Text* t = W::CaptionOf(b)) {
    // As large as fits on one line, at most 26.
    const int glyphs = std::max(1, Text::GlyphCount(caption));
    t->fontSize = std::min(26, static_cast<int>((width - 12) / (static_cast<float>(glyphs) * Text::kGlyphAdvance)));
    t->wrap = false;
  }
  return b;
}

// Recolours just the two captions passed in; a further button in the group keeps the colour it
// had.
void MiniSceneUi::Choose(Button* chosen, Button* other) {
  if (Text* t = W::CaptionOf(chosen)) t->color = W::kAccent;
  if (Text* t = W::CaptionOf(other)) t->color = Color::white();
}

Transform* MiniSceneUi::Group(const Parts& ui, const char* name) { return W::Fill(name, ui.canvas)->transform(); }
