/*
 * Draws pictures pixel by pixel into textures. A picture starts from Blank, gets its shapes
 * through FillDisc and FillRect, which both end in Blend, and finishes with Apply; SpriteOf or
 * Sprite::Create then wraps it where a sprite is wanted. Shapes are painted back to front, so the
 * order of the calls decides what covers what. Rows count upward from the bottom, and text is made
 * of small rectangles.
 */
#include "content/minis/MiniArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

using namespace engine;

namespace {

// 5 x 7 glyphs, rows from the top, bit 4 the leftmost column.
struct Glyph {
  char c;
  uint8_t rows[7];
};
constexpr Glyph kGlyphs[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'!', {0x04, 0x04, 0x04, 0x04, 0x04, 0x00, 0x04}}, {'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04}},
};

// Only the characters in the table are found; a lower-case letter gives null, which Write turns
// into a blank cell.
const Glyph* Find(char c) {
  for (const Glyph& g : kGlyphs)
    if (g.c == c) return &g;
  return nullptr;
}

void Blend(Texture2D& tex, int x, int y, const Color& c) {
  // Clipping here lets the shapes above hang over any edge, as the hill in PrizePicture does.
  if (x < 0 || y < 0 || x >= tex.width() || y >= tex.height()) return;
  const Color under = tex.GetPixel(x, y);
  Color out = Color::Lerp(under, c, c.a);
  // Keeping the larger alpha leaves an opaque picture opaque under a translucent shape, and lets a
  // shape show on a clear background.
  out.a = std::max(under.a, c.a);
  tex.SetPixel(x, y, out);
}

// A small repeatable noise in [0, 1) for speckles.
float Hash(int x, int y) {
  // Unsigned arithmetic wraps by definition, so the same x and y give the same value on every run.
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  // The low 16 bits are at most 65535, so the result stays below 1.
  return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65536.0f;
}

}  // namespace

TexturePtr MiniArt::Blank(int w, int h, Color c, const char* name) {
  TexturePtr t = Texture2D::Create(w, h, name);
  t->Fill(c);
  t->wrapMode = TextureWrapMode::Clamp;
  t->Apply();
  return t;
}

SpritePtr MiniArt::SpriteOf(const TexturePtr& tex, float ppu) {
  return Sprite::Create(tex, Rect(0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())),
                        {0.5f, 0.5f}, ppu);
}

void MiniArt::FillDisc(Texture2D& tex, float cx, float cy, float r, Color c) {
  // The box is a pixel wider than the radius on each side, leaving room for the soft edge.
  const int x0 = static_cast<int>(std::floor(cx - r - 1)), x1 = static_cast<int>(std::ceil(cx + r + 1));
  const int y0 = static_cast<int>(std::floor(cy - r - 1)), y1 = static_cast<int>(std::ceil(cy + r + 1));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      // Measured from the pixel's centre, hence the half.
      const float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
      // With r = 10, a pixel at distance 9.5 is fully covered, at 10 half and at 10.5 not at all.
      const float cover = std::clamp(r - d + 0.5f, 0.0f, 1.0f);  // a pixel of soft edge
      if (cover > 0) Blend(tex, x, y, Color(c.r, c.g, c.b, c.a * cover));
    }
}

// A width or height of zero or less draws nothing.
void MiniArt::FillRect(Texture2D& tex, int x, int y, int w, int h, Color c) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) Blend(tex, i, j, c);
}

int MiniArt::TextWidth(std::string_view text, int scale) {
  // Each cell is five columns and a gap, and the last gap is dropped: 7 letters at scale 2 take 7
  // * 12 - 2 = 82 pixels.
  return text.empty() ? 0 : static_cast<int>(text.size()) * 6 * scale - scale;
}

void MiniArt::Write(Texture2D& tex, std::string_view text, int x, int y, int scale, Color c) {
  for (char ch : text) {
    // The glyph's rows run from the top but y grows upward, so row 0 is drawn at 6 * scale above
    // the baseline.
    if (const Glyph* g = Find(ch))
      for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 5; ++col)
          if (g->rows[row] & (0x10 >> col)) FillRect(tex, x + col * scale, y + (6 - row) * scale, scale, scale, c);
    // Also advances for a character without a glyph, which is how a space gets its width.
    x += 6 * scale;
  }
}

SpritePtr MiniArt::Disc(int diameter, float ppu) {
  TexturePtr t = Blank(diameter, diameter, Color(1, 1, 1, 0), "Disc");
  const float r = static_cast<float>(diameter) * 0.5f;
  // One pixel short of the half width, so the soft edge is not cut off at the texture's border.
  FillDisc(*t, r, r, r - 1.0f, Color::white());
  // Blank applied the texture while it was still empty, so the drawing needs an Apply of its own.
  t->Apply();
  return SpriteOf(t, ppu);
}

SpritePtr MiniArt::Block(int w, int h, float ppu) { return SpriteOf(Blank(w, h, Color::white(), "Block"), ppu); }

TexturePtr MiniArt::PrizePicture(int w, int h) {
  TexturePtr t = Blank(w, h, Color::white(), "Prize");
  // A sunset behind a hill, a big star and the words.
  for (int y = 0; y < h; ++y) {
    // Runs from 0 at the bottom to just under 1 at the top, orange to violet.
    const float k = static_cast<float>(y) / static_cast<float>(h);
    FillRect(*t, 0, y, w, 1, Color::Lerp(Color(0.98f, 0.55f, 0.25f), Color(0.35f, 0.20f, 0.55f), k));
  }
  FillDisc(*t, w * 0.78f, h * 0.62f, h * 0.2f, Color(1.0f, 0.88f, 0.35f));
  // The centre lies 0.9 h below the picture, so only a cap rising to 0.35 h shows as the hill.
  FillDisc(*t, w * 0.3f, -h * 0.9f, h * 1.25f, Color(0.20f, 0.45f, 0.28f));
  const char* line1 = "YOU WIN";
  const char* line2 = "A FISHBONE!";
  // The largest whole scale that fits both ways, but at least 2. For 400 x 200, h / 28 gives 7 and
  // 360 / 41 gives 8, so it is 7.
  const int scale = std::max(2, std::min(h / 28, (w - 40) / TextWidth(line1, 1)));
  // The shadow goes first, 3 pixels right of the letters and 3 below them, so they cover most of
  // it.
  MiniArt::Write(*t, line1, (w - TextWidth(line1, scale)) / 2 + 3, h / 2 + 3, scale, Color(0, 0, 0, 0.45f));
  MiniArt::Write(*t, line1, (w - TextWidth(line1, scale)) / 2, h / 2 + 6, scale, Color(1, 1, 1));
  // At most two thirds of the first line's scale: 7 becomes 4, and this longer line may shrink
  // further to fit the width.
  const int s2 = std::max(2, std::min(scale * 2 / 3, (w - 40) / TextWidth(line2, 1)));
  MiniArt::Write(*t, line2, (w - TextWidth(line2, s2)) / 2, h / 2 - 8 * s2 - 4, s2, Color(1, 0.95f, 0.6f));
  t->Apply();
  return t;
}

TexturePtr MiniArt::ScratchLayer(int w, int h) {
  TexturePtr t = Blank(w, h, Color(0.74f, 0.75f, 0.78f), "ScratchLayer");
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Whole-number division makes diagonal bands 18 pixels wide: x + y of 0 to 17 is light, 18
      // to 35 dark.
      const float stripe = ((x + y) / 18) % 2 == 0 ? 0.03f : -0.02f;
      const float speck = (Hash(x, y) - 0.5f) * 0.10f;
      // Stays between about 0.67 and 0.82, so the small additions below cannot push a channel past
      // 1.
      const float v = 0.74f + stripe + speck;
      t->SetPixel(x, y, Color(v, v + 0.01f, v + 0.04f, 1));
    }
  // A gold frame and the instruction.
  FillRect(*t, 0, 0, w, 6, Color(0.85f, 0.65f, 0.20f));
  FillRect(*t, 0, h - 6, w, 6, Color(0.85f, 0.65f, 0.20f));
  FillRect(*t, 0, 0, 6, h, Color(0.85f, 0.65f, 0.20f));
  FillRect(*t, w - 6, 0, 6, h, Color(0.85f, 0.65f, 0.20f));
  const char* text = "SCRATCH HERE";
  const int scale = std::max(2, std::min(h / 40, (w - 40) / TextWidth(text, 1)));
  Write(*t, text, (w - TextWidth(text, scale)) / 2, (h - 7 * scale) / 2, scale, Color(0.45f, 0.46f, 0.52f));
  t->Apply();
  return t;
}

SpritePtr MiniArt::Coin(int d) {
  TexturePtr t = Blank(d, d, Color(1, 1, 1, 0), "Coin");
  const float r = static_cast<float>(d) * 0.5f;
  FillDisc(*t, r, r, r - 1, Color(0.62f, 0.45f, 0.10f));
  // Three pixels smaller than the disc beneath it, which leaves that one showing as a dark rim.
  FillDisc(*t, r, r, r - 4, Color(0.98f, 0.80f, 0.25f));
  // The highlight sits up and to the left, as a larger y is higher.
  FillDisc(*t, r - r * 0.25f, r + r * 0.25f, r * 0.25f, Color(1, 0.95f, 0.7f, 0.8f));
  t->Apply();
  return SpriteOf(t, 100);
}

SpritePtr MiniArt::Bow(float ppu) {
  const int w = 160, h = 48;
  TexturePtr t = Blank(w, h, Color(1, 1, 1, 0), "Bow");
  // The limbs run across (x) and bulge forward (+y); the string is straight behind them.
  for (int x = 4; x < w - 4; ++x) {
    // From about -1 at one tip to 1 at the other. The curve peaks at y = 38 in the middle, and the
    // limb thins from radius 4.5 to about 2.6.
    const float k = (static_cast<float>(x) - w * 0.5f) / (w * 0.5f);
    const float y = 12 + 26 * (1 - k * k);
    FillDisc(*t, static_cast<float>(x), y, 4.5f - 2.0f * std::fabs(k), Color(0.50f, 0.30f, 0.12f));
  }
  // Rows 11 and 12 centre the string on y = 12, the height the pivot uses; move one and the other
  // must follow.
  FillRect(*t, 6, 11, w - 12, 2, Color(0.95f, 0.95f, 0.9f));        // the string
  FillRect(*t, w / 2 - 10, 32, 20, 10, Color(0.25f, 0.15f, 0.08f));  // the grip
  t->Apply();
  // Pivot on the string, under the grip: arrows leave from there.
  return Sprite::Create(t, Rect(0, 0, w, h), {0.5f, 12.0f / h}, ppu);
}

SpritePtr MiniArt::Arrow(float ppu) {
  const int w = 96, h = 16;
  TexturePtr t = Blank(w, h, Color(1, 1, 1, 0), "Arrow");
  FillRect(*t, 8, 7, 76, 3, Color(0.55f, 0.38f, 0.20f));  // the shaft
  // One column per step, narrowing from 13 pixels high at x = 84 to 2 at x = 95, the last column.
  for (int i = 0; i < 12; ++i) FillRect(*t, 84 + i, 8 - (12 - i) / 2, 1, (12 - i) + 1, Color(0.3f, 0.32f, 0.36f));
  // Two slanted feathers, one on each side of the shaft, that reach rows 15 and 1 and so stay
  // inside the 16 rows.
  for (int i = 0; i < 10; ++i) {
    FillRect(*t, 4 + i, 10 + i / 3, 1, 3, Color(0.85f, 0.2f, 0.2f));
    FillRect(*t, 4 + i, 4 - i / 3, 1, 3, Color(0.85f, 0.2f, 0.2f));
  }
  t->Apply();
  return SpriteOf(t, ppu);
}

SpritePtr MiniArt::Target(int d, float ppu) {
  TexturePtr t = Blank(d, d, Color(1, 1, 1, 0), "Target");
  const float r = static_cast<float>(d) * 0.5f;
  const Color ring[2] = {Color(0.85f, 0.15f, 0.15f), Color(0.97f, 0.95f, 0.9f)};
  // Largest first, as each disc covers the middle of the one before. The radii fall by a fifth
  // each time, and both the outermost and the innermost are red.
  for (int i = 0; i < 5; ++i) FillDisc(*t, r, r, (r - 1) * (1.0f - 0.2f * static_cast<float>(i)), ring[i % 2]);
  FillDisc(*t, r, r, (r - 1) * 0.12f, Color(1.0f, 0.85f, 0.2f));
  t->Apply();
  return SpriteOf(t, ppu);
}

TexturePtr MiniArt::SkyPanorama(int w, int h) {
  TexturePtr t = Blank(w, h, Color(0.5f, 0.5f, 0.5f), "SkyPanorama");
  // Replaces Blank's clamping, so the left and right edges join as the sky turns.
  t->wrapMode = TextureWrapMode::Repeat;
  for (int y = 0; y < h; ++y) {
    // Taken at the row's centre: with h = 100, row 50 gives 0.01 and row 99 gives 0.99. The square
    // root below makes the colour change fastest near the horizon.
    const float up = (static_cast<float>(y) + 0.5f) / static_cast<float>(h) * 2.0f - 1.0f;  // -1 down .. 1 up
    const Color c = up < 0 ? Color(0.30f, 0.36f, 0.30f)
                           : Color::Lerp(Color(0.42f, 0.47f, 0.50f), Color(0.16f, 0.26f, 0.42f), std::sqrt(up));
    FillRect(*t, 0, y, w, 1, c);
  }
  // Clouds: soft white heaps a little above the horizon, all the way round.
  for (int i = 0; i < 14; ++i) {
    // Each cloud is placed within its own fourteenth of the width, so the clouds spread all the
    // way round, and the repeatable noise gives the same sky each time.
    const float cx = (static_cast<float>(i) + Hash(i, 3)) / 14.0f * static_cast<float>(w);
    const float cy = static_cast<float>(h) * (0.56f + 0.10f * Hash(i, 7));
    const float size = static_cast<float>(h) * (0.025f + 0.03f * Hash(i, 11));
    // Five overlapping discs, 0.9 of their radius apart, with the middle one raised most to form a
    // heap.
    for (int k = 0; k < 5; ++k)
      FillDisc(*t, cx + (static_cast<float>(k) - 2) * size * 0.9f, cy + size * 0.4f * (1 - std::fabs(static_cast<float>(k) - 2) * 0.5f),
               size, Color(0.55f, 0.56f, 0.58f, 0.9f));
  }
  t->Apply();
  return t;
}
