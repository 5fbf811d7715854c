#include "platform/render/TextPainter.h"

#include <algorithm>
#include <cmath>
#include <string>

// A private copy of the rasteriser (static functions), apart from the UI's font atlas.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#pragma GCC diagnostic pop

#include "platform/app/Debug.h"
#include "platform/core/Utf8.h"
#include "platform/io/FileSystem.h"

namespace engine {

namespace {
constexpr const char* kCandidates[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};
constexpr size_t kMaxFontBytes = 32u << 20;
}  // namespace

struct TextPainter::Impl {
  std::vector<uint8_t> data;
  stbtt_fontinfo info{};
  std::vector<float> coverage, rows, ring;  // a line's glyph coverage and its outline, reused
};

TextPainter::TextPainter() : m_Impl(new Impl) {
  std::vector<std::string> paths = {FileSystem::DataFile("fonts/DejaVuSans-Bold.ttf")};
  for (const char* c : kCandidates) paths.emplace_back(c);
  paths.push_back(FileSystem::DataFile("fonts/DejaVuSans.ttf"));
  for (const std::string& p : paths) {
    FileSystem::ReadError error;
    if (!FileSystem::ReadAll(p, m_Impl->data, error, kMaxFontBytes)) continue;
    const int offset = stbtt_GetFontOffsetForIndex(m_Impl->data.data(), 0);
    if (offset >= 0 && stbtt_InitFont(&m_Impl->info, m_Impl->data.data(), offset)) {
      m_Ok = true;
      return;
    }
  }
  Debug::LogWarning("No font for painted lettering (install fonts-dejavu-core); signs stay blank.");
}

TextPainter::~TextPainter() { delete m_Impl; }

float TextPainter::Paint(Texture2D& tex, int x, int y, int width, int height, std::string_view text,
                         const Color& fill, const Color& outline, int outlinePixels, float maxPixels) {
  return Paint(tex.rawData(), tex.width(), tex.height(), x, y, width, height, text, fill, outline, outlinePixels,
               maxPixels);
}

float TextPainter::Paint(Color32* pixels, int imageWidth, int imageHeight, int x, int y, int width, int height,
                         std::string_view text, const Color& fill, const Color& outline, int outlinePixels,
                         float maxPixels) {
  if (!m_Ok || width <= 0 || height <= 0 || text.empty()) return 0;
  const stbtt_fontinfo& f = m_Impl->info;
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&f, &ascent, &descent, &gap);
  // Codepoints and the line's width at 1 px per em unit.
  std::vector<uint32_t> cps;
  for (size_t i = 0; i < text.size();) {
    uint32_t cp = 0;
    const int n = Utf8::Decode(text.substr(i), cp);
    i += static_cast<size_t>(std::max(1, n));
    cps.push_back(cp);
  }
  float units = 0;
  for (size_t i = 0; i < cps.size(); ++i) {
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&f, static_cast<int>(cps[i]), &adv, &lsb);
    units += static_cast<float>(adv);
    if (i + 1 < cps.size())
      units += static_cast<float>(stbtt_GetCodepointKernAdvance(&f, static_cast<int>(cps[i]), static_cast<int>(cps[i + 1])));
  }
  const float lineUnits = static_cast<float>(ascent - descent);
  const float pad = static_cast<float>(2 * outlinePixels + 2);
  float px = std::min({maxPixels, static_cast<float>(height) - pad,
                       (static_cast<float>(width) - pad) * lineUnits / std::max(1.0f, units)});
  if (px < 4) return 0;
  const float scale = stbtt_ScaleForPixelHeight(&f, px);
  const int lineW = static_cast<int>(std::ceil(units * scale)) + 2 * outlinePixels + 2;
  const int lineH = static_cast<int>(std::ceil(px)) + 2 * outlinePixels + 2;
  std::vector<float>& cov = m_Impl->coverage;
  cov.assign(static_cast<size_t>(lineW * lineH), 0.0f);
  // Rows of `cov` run top down, as stb draws them.
  float penX = static_cast<float>(outlinePixels + 1);
  const int baseline = outlinePixels + 1 + static_cast<int>(std::lround(static_cast<float>(ascent) * scale));
  std::vector<unsigned char> glyph;
  for (size_t i = 0; i < cps.size(); ++i) {
    const int cp = static_cast<int>(cps[i]);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetCodepointBitmapBoxSubpixel(&f, cp, scale, scale, penX - std::floor(penX), 0, &x0, &y0, &x1, &y1);
    const int gw = x1 - x0, gh = y1 - y0;
    if (gw > 0 && gh > 0) {
      glyph.assign(static_cast<size_t>(gw * gh), 0);
      stbtt_MakeCodepointBitmapSubpixel(&f, glyph.data(), gw, gh, gw, scale, scale, penX - std::floor(penX), 0, cp);
      for (int gy = 0; gy < gh; ++gy)
        for (int gx = 0; gx < gw; ++gx) {
          const int cx = static_cast<int>(std::floor(penX)) + x0 + gx, cy = baseline + y0 + gy;
          if (cx < 0 || cy < 0 || cx >= lineW || cy >= lineH) continue;
          float& c = cov[static_cast<size_t>(cy * lineW + cx)];
          c = std::min(1.0f, c + static_cast<float>(glyph[static_cast<size_t>(gy * gw + gx)]) / 255.0f);
        }
    }
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&f, cp, &adv, &lsb);
    penX += static_cast<float>(adv) * scale;
    if (i + 1 < cps.size())
      penX += scale * static_cast<float>(stbtt_GetCodepointKernAdvance(&f, cp, static_cast<int>(cps[i + 1])));
  }
  // Into the box, centred: the outline is the coverage grown by a square `outlinePixels`
  // wide each way (a max over rows, then over columns), under the fill.
  const int ox = x + (width - lineW) / 2, oy = y + (height - lineH) / 2;
  const int r = std::max(0, outlinePixels);
  std::vector<float>& rows = m_Impl->rows;
  std::vector<float>& ring = m_Impl->ring;
  // dst = the max of src over r pixels either way along (stepX, stepY).
  auto grow = [&](const std::vector<float>& src, std::vector<float>& dst, int stepX, int stepY) {
    dst.assign(src.size(), 0.0f);
    for (int ly = 0; ly < lineH; ++ly)
      for (int lx = 0; lx < lineW; ++lx) {
        float m = 0;
        for (int d = -r; d <= r; ++d) {
          const int sx = lx + d * stepX, sy = ly + d * stepY;
          if (sx >= 0 && sy >= 0 && sx < lineW && sy < lineH) m = std::max(m, src[static_cast<size_t>(sy * lineW + sx)]);
        }
        dst[static_cast<size_t>(ly * lineW + lx)] = m;
      }
  };
  grow(cov, rows, 1, 0);
  grow(rows, ring, 0, 1);
  for (int ly = 0; ly < lineH; ++ly)
    for (int lx = 0; lx < lineW; ++lx) {
      const float ra = ring[static_cast<size_t>(ly * lineW + lx)] * outline.a;
      const float fa = cov[static_cast<size_t>(ly * lineW + lx)] * fill.a;
      if (ra <= 0 && fa <= 0) continue;
      const int tx = ox + lx, ty = oy + (lineH - 1 - ly);  // the texture's rows run bottom up
      if (tx < 0 || ty < 0 || tx >= imageWidth || ty >= imageHeight) continue;
      Color32& out = pixels[static_cast<size_t>(ty * imageWidth + tx)];
      Color c = out;
      c = Color(c.r + (outline.r - c.r) * ra, c.g + (outline.g - c.g) * ra, c.b + (outline.b - c.b) * ra, std::max(c.a, ra));
      c = Color(c.r + (fill.r - c.r) * fa, c.g + (fill.g - c.g) * fa, c.b + (fill.b - c.b) * fa, std::max(c.a, fa));
      out = Color32(c);
    }
  return px;
}

}  // namespace engine
