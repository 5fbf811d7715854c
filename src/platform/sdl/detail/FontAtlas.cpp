#include "platform/sdl/detail/FontAtlas.h"

#include <algorithm>
#include <cmath>

// The stb header is third-party code: its own warnings are not ours to fix.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#pragma GCC diagnostic pop

#include "platform/app/Debug.h"
#include "platform/io/FileSystem.h"

namespace engine {

namespace {
constexpr size_t kMaxFontBytes = 32u << 20;  // DejaVu Sans is 0.7 MB; whole families stay far below

// Big-endian read; the caller guarantees that at + 3 is inside d. Widening to uint32_t first keeps
// a top byte of 0x80 or more from shifting into the sign bit of an int.
uint32_t Be32(const std::vector<unsigned char>& d, size_t at) {
  return (uint32_t{d[at]} << 24) | (uint32_t{d[at + 1]} << 16) | (uint32_t{d[at + 2]} << 8) | d[at + 3];
}

// stb_truetype trusts the file: a truncated or foreign file would have it read past the end.
// A font whose table directory lies inside the file, and every table too, is one it can
// open; the offset of the first font, or -1.
int CheckedFontOffset(const std::vector<unsigned char>& d) {
  if (d.size() < 16) return -1;  // the longest header stb reads before the checks below
  const int offset = stbtt_GetFontOffsetForIndex(d.data(), 0);
  if (offset < 0 || static_cast<size_t>(offset) + 12 > d.size()) return -1;
  const size_t at = static_cast<size_t>(offset);
  // The table count is a big-endian 16-bit value at byte 4 of a 12-byte header, followed by 16
  // bytes per table: 16 tables need 12 + 256 = 268 bytes from the font's offset.
  const size_t tables = (size_t{d[at + 4]} << 8) | d[at + 5];
  if (tables == 0 || at + 12 + tables * 16 > d.size()) return -1;
  for (size_t i = 0; i < tables; ++i) {
    const size_t record = at + 12 + i * 16;
    // Held in 64 bits so that start + length can't wrap round and pass the test below.
    const uint64_t start = Be32(d, record + 8), length = Be32(d, record + 12);
    if (start + length > d.size()) return -1;
  }
  return offset;
}
}  // namespace

// stb's info keeps a pointer into data, so the bytes must stay put and unchanged for as long as
// the font is in use.
struct FontAtlas::Impl {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, lineGap = 0;  // font units
};

FontAtlas::FontAtlas() : m_Impl(std::make_unique<Impl>()) {}
FontAtlas::~FontAtlas() { Release(); }

bool FontAtlas::TryLoad(const std::string& path, std::string& why) {
  // Must come before data is overwritten: the cached glyphs and m_Loaded belong to the old font. A
  // failed load therefore leaves no font at all, not the previous one.
  Release();
  FileSystem::ReadError error;
  if (!FileSystem::ReadAll(path, m_Impl->data, error, kMaxFontBytes)) {
    why = error.Describe(path);
    m_Impl->data.clear();
    return false;
  }
  const int offset = CheckedFontOffset(m_Impl->data);
  if (offset < 0 || !stbtt_InitFont(&m_Impl->info, m_Impl->data.data(), offset)) {
    why = path + " is not a TrueType font";
    m_Impl->data.clear();
    return false;
  }
  stbtt_GetFontVMetrics(&m_Impl->info, &m_Impl->ascent, &m_Impl->descent, &m_Impl->lineGap);
  m_Loaded = true;
  m_Path = path;
  return true;
}

// The flag is never reset, neither by Release nor by a later successful load, so one atlas logs at
// most one such line in its life.
void FontAtlas::LogMissing(const std::string& what) {
  if (!m_ErrorLogged)
    Debug::LogError("Font not found or unreadable: " + what + " (install fonts-dejavu-core); the UI is drawn without text.");
  m_ErrorLogged = true;
}

bool FontAtlas::Load() {
  std::string first, second;
  if (TryLoad(FileSystem::DataFile(kDataName), first)) return true;
  if (TryLoad(kSystemPath, second)) return true;
  LogMissing(first + "; " + second);
  return false;
}

// Glyph pointers handed out by Get and the texture names inside them are dead after this. The font
// bytes stay in m_Impl until the next load, out of reach because m_Loaded is false.
void FontAtlas::Release() {
  for (auto& [px, set] : m_Sizes)
    for (Page& p : set.pages) glDeleteTextures(1, &p.texture);
  m_Sizes.clear();
  m_Loaded = false;
  m_Path.clear();
}

int FontAtlas::NormaliseSize(float pixels) {
  // Halves round away from zero, then the range applies: 13.5 gives 14, 2.2 gives 4, 400 gives
  // 256.
  const int px = static_cast<int>(std::lround(pixels));
  return std::clamp(px, 4, 256);
}

FontAtlas::SizeSet& FontAtlas::Size(int px) {
  auto it = m_Sizes.find(px);
  if (it != m_Sizes.end()) return it->second;
  // References into an unordered_map survive rehashing, so a set stays where it is while other
  // sizes are added.
  SizeSet& s = m_Sizes[px];
  // Font units to pixels, with the em square px high: at 2048 units per em and px 32 the scale is
  // 1/64, so an advance of 1024 units is 16 pixels.
  s.scale = stbtt_ScaleForMappingEmToPixels(&m_Impl->info, static_cast<float>(px));
  s.glyphs.reserve(128);
  return s;
}

float FontAtlas::Ascent(int px) const {
  if (!m_Loaded) return 0;
  // Asks stb for the scale instead of calling Size, which would add an empty set for a size that
  // is only measured.
  return static_cast<float>(m_Impl->ascent) * stbtt_ScaleForMappingEmToPixels(&m_Impl->info, static_cast<float>(px));
}

float FontAtlas::Descent(int px) const {
  if (!m_Loaded) return 0;
  return static_cast<float>(m_Impl->descent) * stbtt_ScaleForMappingEmToPixels(&m_Impl->info, static_cast<float>(px));
}

float FontAtlas::Kerning(int px, uint32_t a, uint32_t b) const {
  if (!m_Loaded) return 0;
  const int k = stbtt_GetCodepointKernAdvance(&m_Impl->info, static_cast<int>(a), static_cast<int>(b));
  return static_cast<float>(k) * stbtt_ScaleForMappingEmToPixels(&m_Impl->info, static_cast<float>(px));
}

const FontAtlas::Glyph* FontAtlas::Get(int px, uint32_t cp) {
  if (!m_Loaded) return nullptr;
  SizeSet& set = Size(px);
  auto it = set.glyphs.find(cp);
  if (it != set.glyphs.end()) return &it->second;
  Glyph g = Rasterise(set, px, cp);
  // Glyphs without pixels are cached too, so a space is looked up in the font once per size. The
  // pointer holds until Release.
  return &set.glyphs.emplace(cp, g).first->second;
}

FontAtlas::Glyph FontAtlas::Rasterise(SizeSet& set, int px, uint32_t cp) {
  (void)px;
  ++m_Rasterised;
  Glyph g;
  const int index = stbtt_FindGlyphIndex(&m_Impl->info, static_cast<int>(cp));
  int adv = 0, lsb = 0;
  stbtt_GetGlyphHMetrics(&m_Impl->info, index, &adv, &lsb);
  g.advance = static_cast<float>(adv) * set.scale;
  int ix0 = 0, iy0 = 0, ix1 = 0, iy1 = 0;
  stbtt_GetGlyphBitmapBox(&m_Impl->info, index, set.scale, set.scale, &ix0, &iy0, &ix1, &iy1);
  const int w = ix1 - ix0, h = iy1 - iy0;
  if (w <= 0 || h <= 0) return g;  // nothing to draw (space)
  if (w + 2 > kPageSize || h + 2 > kPageSize) return g;

  // Shelf packing with a pixel of padding so bilinear sampling never bleeds.
  if (set.pages.empty()) set.pages.emplace_back();
  Page* page = &set.pages.back();
  if (page->shelfX + w + 1 > kPageSize) {
    page->shelfX = 1;
    page->shelfY += page->shelfH + 1;
    page->shelfH = 0;
  }
  if (page->shelfY + h + 1 > kPageSize) {
    set.pages.emplace_back();
    page = &set.pages.back();
  }
  if (!page->texture) {
    glGenTextures(1, &page->texture);
    glBindTexture(GL_TEXTURE_2D, page->texture);
    // White with the glyph's coverage as alpha, as the UI shader multiplies it by the text's
    // colour. Stored as RGBA: WebGL 2 has no texture swizzle to read one channel so.
    m_Rgba.assign(static_cast<size_t>(kPageSize) * kPageSize * 4, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kPageSize, kPageSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, m_Rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  const int x = page->shelfX, y = page->shelfY;
  page->shelfX += w + 1;
  page->shelfH = std::max(page->shelfH, h);

  m_Bitmap.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  stbtt_MakeGlyphBitmap(&m_Impl->info, m_Bitmap.data(), w, h, w, set.scale, set.scale, index);
  // stb writes rows top-down; the atlas keeps them so, and v runs down with them.
  glBindTexture(GL_TEXTURE_2D, page->texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  m_Rgba.resize(m_Bitmap.size() * 4);
  for (size_t i = 0; i < m_Bitmap.size(); ++i) {
    m_Rgba[4 * i] = m_Rgba[4 * i + 1] = m_Rgba[4 * i + 2] = 255;
    m_Rgba[4 * i + 3] = m_Bitmap[i];
  }
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, m_Rgba.data());

  const float inv = 1.0f / static_cast<float>(kPageSize);
  g.texture = page->texture;
  // stb's box has y down from the baseline; ours has y up.
  g.x0 = static_cast<float>(ix0);
  g.x1 = static_cast<float>(ix1);
  g.y0 = static_cast<float>(-iy1);  // bottom
  g.y1 = static_cast<float>(-iy0);  // top
  g.u0 = static_cast<float>(x) * inv;
  g.u1 = static_cast<float>(x + w) * inv;
  g.v0 = static_cast<float>(y + h) * inv;  // bottom row of the glyph
  g.v1 = static_cast<float>(y) * inv;      // top row
  return g;
}

// Needs i < s.size(). Each path moves i forward by at least one byte, so a loop over the text
// ends.
uint32_t FontAtlas::DecodeUtf8(std::string_view s, size_t& i) {
  const auto b = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  const uint8_t c = b(i);
  // The bounds test comes first, so a sequence cut off by the end of the text fails here without
  // being read.
  auto cont = [&](size_t k) { return k < s.size() && (b(k) & 0xC0) == 0x80; };
  if (c < 0x80) {
    ++i;
    return c;
  }
  if ((c & 0xE0) == 0xC0 && cont(i + 1)) {
    // Five bits from the lead byte, six from the next: C3 A9 gives (3 << 6) | 0x29 = 0xE9.
    const uint32_t cp = ((c & 0x1Fu) << 6) | (b(i + 1) & 0x3Fu);
    i += 2;
    // Overlong forms are refused but consumed whole: C0 80 would decode to 0 and gives one U+FFFD.
    return cp >= 0x80 ? cp : 0xFFFD;
  }
  if ((c & 0xF0) == 0xE0 && cont(i + 1) && cont(i + 2)) {
    const uint32_t cp = ((c & 0x0Fu) << 12) | ((b(i + 1) & 0x3Fu) << 6) | (b(i + 2) & 0x3Fu);
    i += 3;
    return cp >= 0x800 ? cp : 0xFFFD;
  }
  if ((c & 0xF8) == 0xF0 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
    const uint32_t cp = ((c & 0x07u) << 18) | ((b(i + 1) & 0x3Fu) << 12) | ((b(i + 2) & 0x3Fu) << 6) |
                        (b(i + 3) & 0x3Fu);
    i += 4;
    return cp >= 0x10000 && cp <= 0x10FFFF ? cp : 0xFFFD;
  }
  // A stray continuation byte or broken sequence costs one byte, so decoding picks up again at the
  // very next one.
  ++i;
  return 0xFFFD;
}

}  // namespace engine
