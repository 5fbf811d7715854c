#pragma once
// One thing the window backend draws for the UI, in draw order (UiSystem::drawList()).
// Items own copies of what they show, so the list stays valid after the frame's destroy
// sweep, until the next frame's render phase rebuilds it.
//
// Coordinates are screen pixels with the origin at the bottom left. Draw the part of
// `rect` inside `clip`. Colours are final (the graphic's colour times its state tint).

#include <string>

#include "platform/core/Object.h"
#include "platform/render/Color.h"
#include "platform/render/Rect.h"
#include "platform/render/Sprite.h"
#include "platform/ui/TextAnchor.h"

namespace engine {

struct UiDrawItem {
  enum class Kind { Image, Text };
  Kind kind = Kind::Image;
  ObjectId graphic;       // the Image or Text drawn (may be gone by the time it is drawn)
  int sortingOrder = 0;   // of its canvas
  Rect rect;              // where it draws
  Rect clip;              // draw only inside; the whole screen when nothing clips
  Color color{1, 1, 1, 1};

  // Images: the picture and the texture coordinates of rect's lower-left and upper-right
  // corners. A null sprite is a plain rectangle of `color`.
  SpritePtr sprite;
  Vector2 uvMin{0, 0}, uvMax{1, 1};

  // Text: laid out inside rect by `alignment`, wrapped at words when `wrap` is set.
  std::string text;
  float fontSize = 0;     // pixels
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = false;
  float lineSpacing = 1;
  int caret = -1;         // byte offset in `text` of the caret of a focused field, else -1
  // Bytes [selectionBegin, selectionEnd) of `text` are selected (a field's selected text,
  // drawn with a highlight behind it); none when they are equal.
  int selectionBegin = 0, selectionEnd = 0;
  // Drawn first, the glyphs shifted by `outlineWidth` pixels in eight directions; none
  // when the width is 0 or the colour clear (its alpha already includes the text's).
  Color outlineColor{0, 0, 0, 0};
  float outlineWidth = 0;  // pixels
};

}  // namespace engine
