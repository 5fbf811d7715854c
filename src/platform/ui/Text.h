#pragma once
// A text label. The window backend draws it with DejaVu Sans at `fontSize` canvas units
// (times the canvas scale), aligned in its rectangle, wrapped at word boundaries when
// `wrap` is set, else overflowing. Lines break at '\n'.
//
// An outline makes a label read over any background (white over clouds, dark over a
// street): the glyphs are drawn again in `outlineColor`, shifted by `outlineWidth` canvas
// units in eight directions, under the glyphs themselves. Its alpha is multiplied by the
// text colour's, so a fading label fades its outline too. No outline while the width is 0
// or the colour clear.
//
// Layout measures text without the font: every glyph advances kGlyphAdvance × fontSize and
// a line is kLineHeight × fontSize × lineSpacing tall, close to DejaVu Sans's averages.

#include <string>
#include <string_view>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"

namespace engine {

class Text final : public Graphic {
  ENGINE_COMPONENT(Text)
 public:
  static constexpr float kGlyphAdvance = 0.55f;  // of fontSize, per glyph
  static constexpr float kLineHeight = 1.15f;    // of fontSize, per line

  Text() = default;
  Text(const Text& o) = default;

  std::string text;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  float lineSpacing = 1;
  Color outlineColor{0, 0, 0, 0};
  float outlineWidth = 0;  // canvas units

  Kind kind() const override { return Kind::Text; }

  // Width of the longest line, unwrapped, in canvas units.
  float preferredWidth() const;
  // Height of the text laid out in `width` units (wrapped when `wrap` is set).
  float PreferredHeight(float width) const;
  // Lines the text takes in `width` units.
  int LineCount(float width) const;

  // Glyphs (UTF-8 code points) of a string.
  static int GlyphCount(std::string_view s);
};

}  // namespace engine
