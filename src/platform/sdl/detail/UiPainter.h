#pragma once
// Draws the UI over the scene: the UiSystem's draw list (images, text, caret) and the
// frame's immediate-mode labels, as screen-pixel quads through the UI program.
//
// Quads are batched while the texture and the clip rectangle stay the same; a clip
// rectangle is a scissor box (scrolling lists clip their content this way). Text is laid
// out here with the font's real metrics inside the item's rectangle: lines break at '\n'
// and, when wrapping, at the last space that fits (a word longer than the line is cut);
// each line is Text::kLineHeight x size x lineSpacing tall, as the layout measures it.
// The caret of a focused input field is a 2-pixel bar that blinks twice a second; its
// selected text has a highlight behind it (the text's colour, a third as opaque). A text's
// outline is its glyphs drawn first in the outline colour, shifted by the outline width to
// the eight compass points, so neighbouring glyphs never cover each other's fill.

#ifndef ALLEY_ENGINE_INTERNALS
#error "platform/sdl/detail/UiPainter.h is internal to the engine: game code includes only the engine's public headers (platform/<subsystem>/<Name>.h, never a detail/ folder)"
#endif

#include <GLES3/gl3.h>

#include <string_view>
#include <vector>

#include "platform/render/Color.h"
#include "platform/render/Rect.h"
#include "platform/ui/TextAnchor.h"

namespace engine {

class FontAtlas;
class GlDynamicBuffer;
class GlResourceCache;
struct GlProgram;
class UiSystem;

class UiPainter {
 public:
  struct TextStyle {
    float fontSize = 14;  // pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = false;
    float lineSpacing = 1;
    int caret = -1;       // byte offset, -1 none
    // Bytes [selectionBegin, selectionEnd) get a highlight behind them; none when equal.
    int selectionBegin = 0, selectionEnd = 0;
    Color outlineColor{0, 0, 0, 0};
    float outlineWidth = 0;  // pixels; 0 draws no outline
  };

  // Builds and draws the UI; returns the draw calls made. `time` (seconds) blinks the caret.
  // Quads without a texture (the white pixel) draw with `plain`, the rest with `program`.
  int Paint(const UiSystem& ui, int width, int height, GlProgram& program, GlProgram& plain,
            GlResourceCache& cache, FontAtlas& font, GlDynamicBuffer& buffer, double time);

  // Lays `text` out in `rect` and appends its glyph quads (tests measure with it too).
  // Returns the bounding box of the glyphs placed (zero size when none).
  Rect AddText(FontAtlas& font, std::string_view text, const Rect& rect, const TextStyle& style,
               const Color& color, const Rect& clip, GLuint white, bool showCaret);

 private:
  struct Batch {
    GLuint texture = 0;
    int scissor[4] = {0, 0, 0, 0};
    int firstQuad = 0, quadCount = 0;
  };
  struct Line {
    size_t begin = 0, end = 0;  // bytes of the text
    float width = 0;
  };
  void Quad(const Rect& r, Vector2 uv0, Vector2 uv1, const Color& c, GLuint texture, const Rect& clip);
  void BreakLines(FontAtlas& font, int px, std::string_view text, float maxWidth, bool wrap);
  float Advance(FontAtlas& font, int px, uint32_t cp, uint32_t prev);
  // Appends the glyph quads of the broken lines, shifted by `offset` (and the caret when
  // `caret` is a byte offset); grows `box` by the glyphs placed.
  void AddGlyphs(FontAtlas& font, int px, std::string_view text, const Rect& rect, const TextStyle& style,
                 Vector2 offset, const Color& color, const Rect& clip, GLuint white, int caret, Rect& box);
  // Appends one highlight quad per line over the glyphs of the style's selection.
  void AddSelection(FontAtlas& font, int px, std::string_view text, const Rect& rect, const TextStyle& style,
                    const Color& color, const Rect& clip, GLuint white);
  // Walks the glyphs of the broken lines as AddGlyphs places them: for each its byte
  // offset, its pen position (x) and line's baseline, and its glyph (null at a line's end,
  // where the caret may stand).
  template <class Visit>
  void WalkGlyphs(FontAtlas& font, int px, std::string_view text, const Rect& rect, const TextStyle& style,
                  Vector2 offset, Visit&& visit);

  GlDynamicBuffer* m_Buffer = nullptr;
  int m_Width = 1, m_Height = 1;
  std::vector<Batch> m_Batches;
  std::vector<Line> m_Lines;
};

}  // namespace engine
