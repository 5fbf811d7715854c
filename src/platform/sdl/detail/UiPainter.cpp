#include "platform/sdl/detail/UiPainter.h"

// Sections: painting, text layout, quads.

#include <algorithm>
#include <cmath>

#include "platform/render/Sprite.h"
#include "platform/sdl/detail/FontAtlas.h"
#include "platform/sdl/detail/GlDynamicBuffer.h"
#include "platform/sdl/detail/GlResourceCache.h"
#include "platform/sdl/detail/GlShaderLibrary.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace engine {

// ---- painting ----

int UiPainter::Paint(const UiSystem& ui, int width, int height, GlProgram& program, GlProgram& plain,
                     GlResourceCache& cache, FontAtlas& font, GlDynamicBuffer& buffer, double time) {
  m_Buffer = &buffer;
  m_Width = std::max(1, width);
  m_Height = std::max(1, height);
  m_Batches.clear();
  buffer.Clear();
  const GLuint white = cache.whiteTexture();
  const Rect screen(0, 0, static_cast<float>(m_Width), static_cast<float>(m_Height));
  const bool caretOn = std::fmod(time, 1.0) < 0.5;

  for (const UiDrawItem& item : ui.drawList()) {
    if (item.kind == UiDrawItem::Kind::Image) {
      const GLuint tex = item.sprite ? cache.Texture(item.sprite->texture().get()) : white;
      Quad(item.rect, item.uvMin, item.uvMax, item.color, tex, item.clip);
    } else {
      TextStyle st;
      st.fontSize = item.fontSize;
      st.alignment = item.alignment;
      st.wrap = item.wrap;
      st.lineSpacing = item.lineSpacing;
      st.caret = item.caret;
      st.selectionBegin = item.selectionBegin;
      st.selectionEnd = item.selectionEnd;
      st.outlineColor = item.outlineColor;
      st.outlineWidth = item.outlineWidth;
      AddText(font, item.text, item.rect, st, item.color, item.clip, white, caretOn);
    }
  }
  for (const GuiLabel& label : ui.guiLabels()) {
    TextStyle st;
    st.fontSize = static_cast<float>(label.style.fontSize > 0 ? label.style.fontSize : 12);
    st.alignment = label.style.alignment;
    st.wrap = label.style.wordWrap;
    AddText(font, label.text, label.screenRect, st, label.style.color, screen, white, false);
  }
  if (m_Batches.empty()) return 0;

  buffer.Upload();
  for (GlProgram* p : {&plain, &program}) {
    glUseProgram(p->id);
    glUniform2f(p->screenSize, static_cast<float>(m_Width), static_cast<float>(m_Height));
  }
  // Panels and covers skip the texture read: a software rasteriser pays for every sample,
  // and a full-screen cover is a million of them.
  GLuint bound = program.id;
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_SCISSOR_TEST);
  int calls = 0;
  for (const Batch& b : m_Batches) {
    const GLuint want = b.texture == white ? plain.id : program.id;
    if (want != bound) {
      glUseProgram(want);
      bound = want;
    }
    glScissor(b.scissor[0], b.scissor[1], b.scissor[2], b.scissor[3]);
    glBindTexture(GL_TEXTURE_2D, b.texture);
    calls += buffer.DrawQuads(b.firstQuad, b.quadCount);
  }
  return calls;
}

// ---- quads ----

void UiPainter::Quad(const Rect& r, Vector2 uv0, Vector2 uv1, const Color& c, GLuint texture, const Rect& clip) {
  if (r.width <= 0 || r.height <= 0 || c.a <= 0) return;
  // Scissor box in whole pixels, inside the screen.
  const int x0 = std::clamp(static_cast<int>(std::floor(clip.x)), 0, m_Width);
  const int y0 = std::clamp(static_cast<int>(std::floor(clip.y)), 0, m_Height);
  // Near edges round down and far edges up, so partly covered pixels stay: a clip from 10.4 to
  // 20.2 spans pixels 10 to 21, a width of 11.
  const int x1 = std::clamp(static_cast<int>(std::ceil(clip.x + clip.width)), 0, m_Width);
  const int y1 = std::clamp(static_cast<int>(std::ceil(clip.y + clip.height)), 0, m_Height);
  if (x1 <= x0 || y1 <= y0) return;
  // Quads wholly outside the clip are dropped before they can open a batch. Those partly inside
  // are kept whole, and the scissor box cuts them.
  if (r.x >= x1 || r.y >= y1 || r.x + r.width <= x0 || r.y + r.height <= y0) return;
  const int sc[4] = {x0, y0, x1 - x0, y1 - y0};
  Batch* last = m_Batches.empty() ? nullptr : &m_Batches.back();
  // Only the last batch is compared, which keeps the painting order: textures A, B, A make three
  // batches.
  if (!last || last->texture != texture || !std::equal(sc, sc + 4, last->scissor)) {
    Batch b;
    b.texture = texture;
    std::copy(sc, sc + 4, b.scissor);
    // Read before AddQuad below, so it is the index of the quad about to be added.
    b.firstQuad = m_Buffer->quadCount();
    m_Batches.push_back(b);
    last = &m_Batches.back();
  }
  const float l = r.x, rr = r.x + r.width, bo = r.y, t = r.y + r.height;
  // Corners run bottom-left, top-left, top-right, bottom-right, with uv0 at the bottom-left.
  m_Buffer->AddQuad({{l, bo, 0}, {uv0.x, uv0.y}, c}, {{l, t, 0}, {uv0.x, uv1.y}, c},
                    {{rr, t, 0}, {uv1.x, uv1.y}, c}, {{rr, bo, 0}, {uv1.x, uv0.y}, c});
  ++last->quadCount;
}

// ---- text layout ----

float UiPainter::Advance(FontAtlas& font, int px, uint32_t cp, uint32_t prev) {
  // A missing glyph has no width. A prev of 0 marks the start of a line, where no kerning applies.
  const FontAtlas::Glyph* g = font.Get(px, cp);
  if (!g) return 0;
  return g->advance + (prev ? font.Kerning(px, prev, cp) : 0.0f);
}

// Fills m_Lines with byte ranges, end exclusive, and their widths. With glyphs 10 wide and a
// maxWidth of 45, "ab cd" overflows at 'd' (40 + 10): the first line is bytes 0 to 2, width 20,
// and the carried-over 'c' is measured again as 10, so the second line is bytes 3 to 5, width 20.
void UiPainter::BreakLines(FontAtlas& font, int px, std::string_view text, float maxWidth, bool wrap) {
  m_Lines.clear();
  size_t lineStart = 0, i = 0;
  float width = 0;
  size_t lastSpace = std::string_view::npos;  // byte offset of the last space on the line
  float widthAtSpace = 0;
  uint32_t prev = 0;
  while (i < text.size()) {
    // DecodeUtf8 moves i past the character, so its start is kept for use as a line end.
    const size_t at = i;
    const uint32_t cp = FontAtlas::DecodeUtf8(text, i);
    if (cp == '\n') {
      m_Lines.push_back({lineStart, at, width});
      lineStart = i;
      width = 0;
      lastSpace = std::string_view::npos;
      prev = 0;
      continue;
    }
    const float adv = Advance(font, px, cp, prev);
    // Requiring at > lineStart leaves at least one character on a line, even one wider than
    // maxWidth.
    if (wrap && width + adv > maxWidth && at > lineStart) {
      if (cp == ' ') {
        // The space that overflows ends the line and is dropped.
        m_Lines.push_back({lineStart, at, width});
        lineStart = i;
        width = 0;
        lastSpace = std::string_view::npos;
        prev = 0;
        continue;
      }
      if (lastSpace != std::string_view::npos) {
        // The space goes to neither line, and its width is left out so that it cannot shift
        // centred or right-aligned text.
        m_Lines.push_back({lineStart, lastSpace, widthAtSpace});
        lineStart = lastSpace + 1;
        // Re-measure the carried-over word.
        width = 0;
        prev = 0;
        for (size_t k = lineStart; k < at;) {
          const uint32_t c2 = FontAtlas::DecodeUtf8(text, k);
          width += Advance(font, px, c2, prev);
          prev = c2;
        }
      } else {
        // With no space to break at, the word is cut just before this character.
        m_Lines.push_back({lineStart, at, width});
        lineStart = at;
        width = 0;
        prev = 0;
      }
      lastSpace = std::string_view::npos;
    }
    if (cp == ' ') {
      lastSpace = at;
      widthAtSpace = width;
    }
    // Measured again instead of reusing adv, because a break above resets prev and adv may include
    // kerning against the previous line.
    width += Advance(font, px, cp, prev);
    prev = cp;
  }
  // The last line is added even when empty: empty text gives one line, and "a\n" gives two.
  m_Lines.push_back({lineStart, text.size(), width});
}

Rect UiPainter::AddText(FontAtlas& font, std::string_view text, const Rect& rect, const TextStyle& style,
                        const Color& color, const Rect& clip, GLuint white, bool showCaret) {
  Rect box;
  if (!font.loaded() || style.fontSize <= 0) return box;
  const int px = FontAtlas::NormaliseSize(style.fontSize);
  BreakLines(font, px, text, rect.width, style.wrap);
  if (style.selectionEnd > style.selectionBegin) AddSelection(font, px, text, rect, style, color, clip, white);
  if (style.outlineWidth > 0 && style.outlineColor.a > 0) {
    // Whole pixels, at least one, so the outline is as crisp as the glyphs.
    const float w = std::max(1.0f, std::round(style.outlineWidth));
    const float d = std::round(w * 0.7071f);
    const Vector2 offsets[8] = {{-w, 0}, {w, 0}, {0, -w}, {0, w}, {-d, -d}, {d, -d}, {-d, d}, {d, d}};
    for (const Vector2& o : offsets) AddGlyphs(font, px, text, rect, style, o, style.outlineColor, clip, white, -1, box);
  }
  AddGlyphs(font, px, text, rect, style, {0, 0}, color, clip, white, showCaret ? style.caret : -1, box);
  return box;
}

template <class Visit>
void UiPainter::WalkGlyphs(FontAtlas& font, int px, std::string_view text, const Rect& rect, const TextStyle& style,
                           Vector2 offset, Visit&& visit) {
  const float lineH = static_cast<float>(px) * Text::kLineHeight * style.lineSpacing;
  const float ascent = font.Ascent(px), descent = font.Descent(px);
  const float totalH = lineH * static_cast<float>(m_Lines.size());
  const Vector2 f = TextAnchorFactors(style.alignment);
  const float top = rect.y + rect.height - f.y * (rect.height - totalH);
  for (size_t li = 0; li < m_Lines.size(); ++li) {
    const Line& line = m_Lines[li];
    const float lineTop = top - lineH * static_cast<float>(li);
    const float baseline = std::round(lineTop - (lineH - (ascent - descent)) * 0.5f - ascent) + offset.y;
    float pen = std::round(rect.x + f.x * (rect.width - line.width)) + offset.x;
    uint32_t prev = 0;
    for (size_t i = line.begin;; ) {
      if (i >= line.end) {
        visit(i, pen, baseline, static_cast<const FontAtlas::Glyph*>(nullptr));
        break;
      }
      const size_t at = i;
      const uint32_t cp = FontAtlas::DecodeUtf8(text, i);
      const FontAtlas::Glyph* g = font.Get(px, cp);
      if (!g) continue;
      if (prev) pen += font.Kerning(px, prev, cp);
      prev = cp;
      visit(at, pen, baseline, g);
      pen += g->advance;
    }
  }
}

void UiPainter::AddGlyphs(FontAtlas& font, int px, std::string_view text, const Rect& rect, const TextStyle& style,
                          Vector2 offset, const Color& color, const Rect& clip, GLuint white, int caret, Rect& box) {
  const float ascent = font.Ascent(px), descent = font.Descent(px);
  float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
  if (box.width > 0) {
    minX = box.x;
    minY = box.y;
    maxX = box.x + box.width;
    maxY = box.y + box.height;
  }
  WalkGlyphs(font, px, text, rect, style, offset, [&](size_t at, float pen, float baseline, const FontAtlas::Glyph* g) {
    if (caret >= 0 && at == static_cast<size_t>(caret))
      Quad(Rect(pen, baseline + descent, 2.0f, ascent - descent), {0, 0}, {1, 1}, color, white, clip);
    if (!g || !g->texture) return;
    const Rect q(pen + g->x0, baseline + g->y0, g->x1 - g->x0, g->y1 - g->y0);
    Quad(q, {g->u0, g->v0}, {g->u1, g->v1}, color, g->texture, clip);
    minX = std::min(minX, q.x);
    minY = std::min(minY, q.y);
    maxX = std::max(maxX, q.x + q.width);
    maxY = std::max(maxY, q.y + q.height);
  });
  if (maxX > minX) box = Rect(minX, minY, maxX - minX, maxY - minY);
}

void UiPainter::AddSelection(FontAtlas& font, int px, std::string_view text, const Rect& rect,
                             const TextStyle& style, const Color& color, const Rect& clip, GLuint white) {
  const float ascent = font.Ascent(px), descent = font.Descent(px);
  const auto begin = static_cast<size_t>(style.selectionBegin), end = static_cast<size_t>(style.selectionEnd);
  Color shade = color;
  shade.a *= 0.35f;
  // Per line: from the pen at the first selected glyph to the pen after the last one.
  float from = 0;
  bool open = false;
  float lastBaseline = 0;
  WalkGlyphs(font, px, text, rect, style, {0, 0}, [&](size_t at, float pen, float baseline, const FontAtlas::Glyph* g) {
    const bool inside = g && at >= begin && at < end;
    if (inside && !open) {
      from = pen;
      open = true;
    }
    if (open && (!inside || !g)) {
      if (pen > from) Quad(Rect(from, lastBaseline + descent, pen - from, ascent - descent), {0, 0}, {1, 1}, shade, white, clip);
      open = false;
    }
    lastBaseline = baseline;
  });
}

}  // namespace engine
