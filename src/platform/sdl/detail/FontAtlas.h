#pragma once
// Glyphs of one TrueType font (DejaVu Sans, shipped with the game), rasterised with
// stb_truetype on demand into atlas textures, one set of pages per pixel size (sizes are
// rounded to whole pixels and kept within 4..256).
//
// Each page is a 512x512 single-channel texture whose channel reads as alpha (texture
// swizzle: rgb = 1, a = coverage), so the UI shader draws glyphs and pictures alike. Glyphs
// are packed in shelves; a full page opens another. A glyph is rasterised once per size.
//
// The game's copy of the font is "fonts/DejaVuSans.ttf" in the data folder (FileSystem; the
// package on Android); without it the system's copy from fonts-dejavu-core is used. A missing
// font is a clear error line (once) and loaded() stays false: callers then draw no text,
// everything else as usual.

#ifndef ALLEY_ENGINE_INTERNALS
#error "platform/sdl/detail/FontAtlas.h is internal to the engine: game code includes only the engine's public headers (platform/<subsystem>/<Name>.h, never a detail/ folder)"
#endif

#include <GLES3/gl3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class FontAtlas {
 public:
  static constexpr int kPageSize = 512;
  static constexpr const char* kDataName = "fonts/DejaVuSans.ttf";
  static constexpr const char* kSystemPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  struct Glyph {
    // Quad corners relative to the pen on the baseline, pixels, y up.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // texture coordinates (v0 at y0)
    float advance = 0;
    GLuint texture = 0;                    // 0 for glyphs without pixels (space)
  };

  FontAtlas();
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  // Reads the game's font, else the system's. False (with one error line) when neither is
  // there or a font.
  bool Load();
  bool loaded() const { return m_Loaded; }
  // The file the font came from; empty until one loaded.
  const std::string& path() const { return m_Path; }
  void Release();

  static int NormaliseSize(float pixels);
  // The glyph of `codepoint` at `pixelSize` (rasterised now if new); null when no font.
  // Code points the font lacks draw as its missing-glyph box.
  const Glyph* Get(int pixelSize, uint32_t codepoint);
  float Ascent(int pixelSize) const;
  float Descent(int pixelSize) const;  // negative: below the baseline
  float Kerning(int pixelSize, uint32_t a, uint32_t b) const;

  // Next code point of UTF-8 text at `i` (advanced past it); invalid bytes read as U+FFFD.
  static uint32_t DecodeUtf8(std::string_view s, size_t& i);

  uint64_t rasterisedGlyphs() const { return m_Rasterised; }

 private:
  struct Page {
    GLuint texture = 0;
    int shelfX = 1, shelfY = 1, shelfH = 0;
  };
  struct SizeSet {
    float scale = 1;
    std::vector<Page> pages;
    std::unordered_map<uint32_t, Glyph> glyphs;
  };
  SizeSet& Size(int px);
  Glyph Rasterise(SizeSet& set, int px, uint32_t cp);

  struct Impl;
  std::unique_ptr<Impl> m_Impl;
  bool TryLoad(const std::string& path, std::string& why);
  void LogMissing(const std::string& what);

  bool m_Loaded = false;
  bool m_ErrorLogged = false;
  std::string m_Path;
  std::unordered_map<int, SizeSet> m_Sizes;
  std::vector<uint8_t> m_Bitmap;  // one glyph's coverage, as stb draws it
  std::vector<uint8_t> m_Rgba;    // the same as the atlas stores it (white, coverage as alpha)
  uint64_t m_Rasterised = 0;
};

}  // namespace engine
