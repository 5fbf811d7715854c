#include "content/track/StreetAtlas.h"

// Sections: drawing helpers; the tiles, one painter each; the signs; the atlas.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "platform/app/Application.h"
#include "platform/render/TextPainter.h"

using namespace engine;

namespace {

constexpr int kTile = 128;
constexpr int kCols = 8;
constexpr int kMargin = 4;
constexpr int kSignW = 256, kSignH = 64;
const Color kInk{0.17f, 0.12f, 0.18f, 1.0f};
const Color kCream{0.96f, 0.93f, 0.87f, 1.0f};

// ---- drawing helpers ----

// A fixed hash of two integers to [0, 1).
float Hash(int a, int b) {
  uint32_t h = static_cast<uint32_t>(a) * 0x8da6b343u ^ static_cast<uint32_t>(b) * 0xd8163841u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xFFFFu) / 65536.0f;
}

Color Mix(const Color& a, const Color& b, float t) { return Color::LerpUnclamped(a, b, std::clamp(t, 0.0f, 1.0f)); }
Color Grey(float v) { return {v, v, v, 1.0f}; }
// Coverage of the box [x0, x1] x [y0, y1] at (x, y), soft over `soft` (in the same units).
float Box(float x, float y, float x0, float y0, float x1, float y1, float soft) {
  const float ix = std::min(x - x0, x1 - x), iy = std::min(y - y0, y1 - y);
  return std::clamp(std::min(ix, iy) / soft + 0.5f, 0.0f, 1.0f);
}
// 1 within `w` of the box's edge (an outline), 0 elsewhere; soft by `soft`.
float Rim(float x, float y, float x0, float y0, float x1, float y1, float w, float soft) {
  return Box(x, y, x0, y0, x1, y1, soft) * (1.0f - Box(x, y, x0 + w, y0 + w, x1 - w, y1 - w, soft));
}

using Painter = std::function<Color(float u, float v, float px)>;  // u, v in [0, 1] (v up); px one pixel in u

// ---- the tiles ----

Color BrickAt(float u, float v, float px) {
  const float rows = 8.0f, per = 4.0f;
  const float ry = v * rows;
  const int row = static_cast<int>(std::floor(ry));
  const float shift = (row % 2) ? 0.5f : 0.0f;
  const float rx = u * per + shift;
  const int col = static_cast<int>(std::floor(rx));
  const float fx = rx - std::floor(rx), fy = ry - std::floor(ry);
  const float mortarX = 2.0f * px * per, mortarY = 2.0f * px * rows;
  const float inBrick = Box(fx, fy, mortarX, mortarY, 1.0f, 1.0f, px * per);
  const float tone = 0.78f + 0.12f * Hash(col + 17 * (col < 0), row * 31 + (col % 4));
  Color brick = Grey(tone);
  // A light top edge and a dark bottom edge give each brick its relief.
  if (fy > 1.0f - 3.0f * px * rows) brick = brick * 1.06f;
  if (fy < mortarY + 2.0f * px * rows) brick = brick * 0.88f;
  brick.a = 1;
  return Mix(Grey(0.97f), brick, inBrick);
}

Color PlasterAt(float u, float v, float px) {
  // Panels with fine joints and a soft darker band near the bottom of each.
  const float joint = std::max(Box(v, 0, 0.5f - px, -1, 0.5f + px, 2, px), Box(u, 0, -px, -1, px, 2, px));
  const float tone = 0.93f - 0.03f * (1.0f - std::fmod(v * 2.0f, 1.0f));
  return Mix(Grey(tone), Grey(0.8f), joint);
}

// A window frame filling the tile: frame, mullions, glass, the sill along the bottom.
Color WindowAt(float u, float v, float px, const Color& glassLow, const Color& glassHigh, const Color& frame,
               bool reflection) {
  const float sill = 0.12f;
  if (v < sill) {
    // The sill: stone with a dark line under its lip.
    return v < 0.035f ? Mix(kInk, Grey(0.7f), 0.4f) : Mix(Grey(0.9f), Grey(0.75f), (sill - v) / sill);
  }
  const float x0 = 0.06f, x1 = 0.94f, y0 = sill + 0.02f, y1 = 0.96f;
  const float outer = Box(u, v, x0, y0, x1, y1, px);
  if (outer <= 0) return Mix(frame, kInk, 0.6f);
  const float ink = Rim(u, v, x0, y0, x1, y1, 2.5f * px, px);
  const float gx0 = 0.16f, gx1 = 0.84f, gy0 = y0 + 0.09f, gy1 = y1 - 0.09f;
  const float glass = Box(u, v, gx0, gy0, gx1, gy1, px);
  const float mull = std::max(Box(u, v, 0.48f, gy0, 0.52f, gy1, px), Box(u, v, gx0, 0.56f, gx1, 0.6f, px));
  Color g = Mix(glassLow, glassHigh, (v - gy0) / (gy1 - gy0));
  if (reflection) {
    const float band = u + v * 0.8f;
    if (std::fmod(band, 0.9f) > 0.55f && std::fmod(band, 0.9f) < 0.68f) g = Mix(g, Grey(1.0f), 0.35f);
  }
  // The frame's inner shadow on the glass (top and left).
  const float shade = Box(u, v, gx0, gy0, gx1 - 0.05f, gy1 - 0.06f, px);
  g = Mix(g * 0.8f, g, shade);
  g.a = 1;
  const Color c = Mix(frame, g, glass * (1.0f - mull));
  return Mix(c, kInk, ink * 0.85f);
}

Color DoorAt(float u, float v, float px) {
  const float ink = Rim(u, v, 0.08f, 0.0f, 0.92f, 0.98f, 2.5f * px, px);
  Color c = Grey(0.82f);
  // Four sunk panels and a glass light on top.
  const float glass = Box(u, v, 0.2f, 0.72f, 0.8f, 0.9f, px);
  float panel = 0;
  for (float y : {0.1f, 0.42f})
    for (float x : {0.18f, 0.54f}) panel = std::max(panel, Rim(u, v, x, y, x + 0.28f, y + 0.26f, 2.0f * px, px));
  c = Mix(c, Grey(0.62f), panel);
  c = Mix(c, Mix(Color{0.22f, 0.3f, 0.42f}, Color{0.45f, 0.58f, 0.72f}, (v - 0.72f) / 0.18f), glass);
  const float dx = u - 0.78f, dy = v - 0.42f;
  if (dx * dx + dy * dy < 0.0012f) c = Color{0.95f, 0.82f, 0.45f};
  if (u < 0.08f || u > 0.92f) c = Grey(0.55f);
  return Mix(c, kInk, ink);
}

Color ShopWindowAt(float u, float v, float px, bool lit) {
  const Color frame = lit ? Color{0.2f, 0.18f, 0.24f} : Color{0.28f, 0.25f, 0.3f};
  const float ink = Rim(u, v, 0.0f, 0.0f, 1.0f, 1.0f, 3.0f * px, px);
  const float glass = Box(u, v, 0.06f, 0.12f, 0.94f, 0.92f, px);
  Color back = lit ? Mix(Color{1.0f, 0.78f, 0.45f}, Color{1.0f, 0.93f, 0.72f}, v) : Mix(Color{0.2f, 0.27f, 0.36f},
                                                                                         Color{0.36f, 0.46f, 0.58f}, v);
  // Shelves of goods: rows of small coloured boxes.
  for (float shelf : {0.3f, 0.62f}) {
    if (v > shelf - 0.02f && v < shelf) back = lit ? Color{0.45f, 0.3f, 0.22f} : Color{0.15f, 0.16f, 0.2f};
    if (v > shelf && v < shelf + 0.16f) {
      const int item = static_cast<int>(std::floor(u * 9.0f));
      const float fx = u * 9.0f - static_cast<float>(item);
      const float h = 0.08f + 0.08f * Hash(item, static_cast<int>(shelf * 10));
      if (fx > 0.15f && fx < 0.85f && v < shelf + h) {
        static constexpr std::array<Color, 5> goods = {Color{0.85f, 0.3f, 0.25f}, Color{0.95f, 0.75f, 0.3f},
                                                       Color{0.3f, 0.6f, 0.55f}, Color{0.45f, 0.5f, 0.8f},
                                                       Color{0.9f, 0.9f, 0.85f}};
        Color g = goods[static_cast<size_t>(item * 7 + static_cast<int>(shelf * 10)) % goods.size()];
        back = lit ? g : g * 0.55f;
        back.a = 1;
      }
    }
  }
  if (!lit) {
    const float band = u * 1.2f + v;
    if (std::fmod(band, 1.1f) > 0.6f && std::fmod(band, 1.1f) < 0.72f) back = Mix(back, Grey(1.0f), 0.3f);
  }
  Color c = Mix(frame, back, glass);
  return Mix(c, kInk, ink);
}

Color ShutterAt(float u, float v, float px) {
  const float slat = std::fmod(v * 16.0f, 1.0f);
  Color c = Grey(slat > 0.75f ? 0.68f : 0.86f - 0.08f * slat);
  if (v < 0.07f) c = Grey(0.6f);
  const float ink = Rim(u, v, 0.0f, 0.0f, 1.0f, 1.0f, 2.0f * px, px);
  return Mix(c, kInk, ink * 0.7f);
}

Color AwningAt(float u, float v, float px, const Color& colour) {
  const float stripe = std::fmod(u * 6.0f, 1.0f);
  Color c = stripe < 0.5f ? colour : kCream;
  // The valance along the bottom, a shade darker, with an ink hem.
  if (v < 0.2f) c = c * 0.86f;
  c.a = 1;
  if (v < 0.035f) c = kInk;
  (void)px;
  return c;
}

Color PavingAt(float u, float v, float px) {
  const int ix = static_cast<int>(std::floor(u * 4.0f)), iy = static_cast<int>(std::floor(v * 4.0f));
  const float fx = u * 4.0f - static_cast<float>(ix), fy = v * 4.0f - static_cast<float>(iy);
  const float slab = Box(fx, fy, 4.0f * px, 4.0f * px, 1.0f, 1.0f, 4.0f * px);
  return Mix(Grey(0.72f), Grey(0.86f + 0.08f * Hash(ix, iy)), slab);
}

Color AsphaltAt(float u, float v, float px) {
  // Flat, with two repaired patches a shade darker.
  const float patch = std::max(Box(u, v, 0.1f, 0.55f, 0.45f, 0.8f, px), Box(u, v, 0.6f, 0.1f, 0.82f, 0.3f, px));
  return Mix(Grey(0.92f), Grey(0.86f), patch);
}

Color StoneAt(float u, float v, float px) {
  // A cornice: a lip on top, a groove, and dentils along the bottom.
  Color c = Grey(0.92f);
  if (v > 0.82f) c = Grey(0.98f);
  if (v > 0.74f && v < 0.8f) c = Grey(0.7f);
  if (v < 0.3f) c = std::fmod(u * 12.0f, 1.0f) < 0.55f ? Grey(0.86f) : Grey(0.66f);
  if (v < 0.05f) c = Mix(kInk, Grey(0.7f), 0.3f);
  (void)px;
  return c;
}

Color GrateAt(float u, float v, float px) {
  const float bar = std::max(Box(std::fmod(u * 8.0f, 1.0f), 0, 0.0f, -1, 0.25f, 2, px * 8.0f),
                             Box(0, v, -1, 0.0f, 2, 0.08f, px));
  return Mix(Grey(0.16f), Grey(0.42f), bar);
}

Color SkylineAt(float u, float v, float px, bool lit) {
  const int ix = static_cast<int>(std::floor(u * 8.0f)), iy = static_cast<int>(std::floor(v * 8.0f));
  const float fx = u * 8.0f - static_cast<float>(ix), fy = v * 8.0f - static_cast<float>(iy);
  const float win = Box(fx, fy, 0.3f, 0.25f, 0.7f, 0.75f, px * 8.0f);
  if (lit) return Mix(Grey(0.32f), Hash(ix, iy) > 0.55f ? Color{1.0f, 0.82f, 0.5f} : Grey(0.22f), win);
  return Mix(Grey(0.9f), Grey(0.74f), win);
}

Color PuddleAt(float u, float v, float px) {
  const float dx = (u - 0.5f) / 0.46f, dy = (v - 0.5f) / 0.32f;
  const float r = std::sqrt(dx * dx + dy * dy) + 0.08f * std::sin(u * 19.0f) * std::cos(v * 13.0f);
  const float water = std::clamp((1.0f - r) / (px * 6.0f), 0.0f, 1.0f);
  Color w = Mix(Color{0.34f, 0.42f, 0.55f}, Color{0.55f, 0.68f, 0.82f}, v);
  if (std::fabs(v - 0.62f + 0.2f * u) < 0.03f) w = Mix(w, Grey(1.0f), 0.5f);
  return Mix(Grey(0.92f), w, water);
}

Color GlowAt(float u, float v, float px) {
  const float dx = u - 0.5f, dy = v - 0.5f;
  const float r = std::sqrt(dx * dx + dy * dy) * 2.0f;
  const float a = std::clamp(1.0f - r, 0.0f, 1.0f);
  (void)px;
  return {1.0f, 1.0f, 1.0f, a * a * (3.0f - 2.0f * a)};
}

Color WoodAt(float u, float v, float px) {
  const float plank = std::fmod(v * 4.0f, 1.0f);
  Color c = Grey(0.82f + 0.06f * Hash(static_cast<int>(v * 4.0f), 3));
  if (plank < 0.08f) c = Grey(0.55f);
  // The crate's frame and diagonal brace.
  const float frame = Rim(u, v, 0.0f, 0.0f, 1.0f, 1.0f, 0.1f, px);
  const float brace = std::fabs(u - v) < 0.06f ? 1.0f : 0.0f;
  c = Mix(c, Grey(0.7f), std::max(frame, brace));
  const float ink = Rim(u, v, 0.0f, 0.0f, 1.0f, 1.0f, 2.0f * px, px);
  return Mix(c, kInk, ink * 0.6f);
}

Color MetalAt(float u, float v, float px) {
  const float rib = std::fmod(u * 6.0f, 1.0f);
  Color c = Grey(rib < 0.2f ? 0.7f : 0.86f);
  if (v > 0.9f) c = Grey(0.66f);
  (void)px;
  return c;
}

Color LeavesAt(float u, float v, float px) {
  // Round leaves in two greens, each with an ink edge, over dark soil.
  Color c{0.25f, 0.2f, 0.16f};
  for (int i = 0; i < 14; ++i) {
    const float cx = Hash(i, 1), cy = 0.2f + 0.8f * Hash(i, 2), rr = 0.12f + 0.08f * Hash(i, 3);
    const float d = std::sqrt((u - cx) * (u - cx) + (v - cy) * (v - cy));
    if (d < rr) c = d > rr - 2.0f * px ? kInk : (i % 2 ? Color{0.31f, 0.6f, 0.29f} : Color{0.49f, 0.75f, 0.36f});
  }
  return c;
}

Color KerbAt(float u, float v, float px) {
  const float joint = Box(std::fmod(u * 2.0f, 1.0f), 0, 0.0f, -1, 0.03f, 2, px * 2.0f);
  Color c = Mix(Grey(0.93f), Grey(0.8f), 1.0f - v);
  return Mix(c, Grey(0.62f), joint);
}

Color DrainAt(float u, float v, float px) {
  const float dx = u - 0.5f, dy = v - 0.5f, r = std::sqrt(dx * dx + dy * dy);
  if (r > 0.42f) return Grey(0.92f);
  if (r > 0.38f) return Grey(0.45f);
  const bool bar = std::fmod((u + v) * 10.0f, 1.0f) < 0.3f || std::fmod((u - v + 2.0f) * 10.0f, 1.0f) < 0.3f;
  (void)px;
  return Grey(bar ? 0.5f : 0.32f);
}

Painter PainterFor(StreetAtlas::Tile t) {
  using T = StreetAtlas::Tile;
  switch (t) {
    case T::Brick: return BrickAt;
    case T::Plaster: return PlasterAt;
    case T::Window:
      return [](float u, float v, float px) {
        return WindowAt(u, v, px, {0.24f, 0.36f, 0.5f}, {0.46f, 0.62f, 0.8f}, kCream, true);
      };
    case T::WindowLit:
      return [](float u, float v, float px) {
        Color c = WindowAt(u, v, px, {1.0f, 0.9f, 0.62f}, {1.0f, 0.76f, 0.42f}, {0.3f, 0.26f, 0.32f}, false);
        // A curtain drawn on one side.
        if (u > 0.16f && u < 0.3f && v > 0.26f && v < 0.86f) c = Color{0.85f, 0.5f, 0.35f};
        return c;
      };
    case T::WindowDark:
      return [](float u, float v, float px) {
        return WindowAt(u, v, px, {0.08f, 0.1f, 0.18f}, {0.16f, 0.2f, 0.32f}, {0.55f, 0.55f, 0.62f}, true);
      };
    case T::Door: return DoorAt;
    case T::ShopWindow: return [](float u, float v, float px) { return ShopWindowAt(u, v, px, false); };
    case T::ShopWindowLit: return [](float u, float v, float px) { return ShopWindowAt(u, v, px, true); };
    case T::Shutter: return ShutterAt;
    case T::AwningRed: return [](float u, float v, float px) { return AwningAt(u, v, px, {0.85f, 0.27f, 0.23f}); };
    case T::AwningGreen: return [](float u, float v, float px) { return AwningAt(u, v, px, {0.18f, 0.55f, 0.49f}); };
    case T::AwningBlue: return [](float u, float v, float px) { return AwningAt(u, v, px, {0.34f, 0.41f, 0.72f}); };
    case T::AwningGold: return [](float u, float v, float px) { return AwningAt(u, v, px, {0.95f, 0.69f, 0.23f}); };
    case T::Paving: return PavingAt;
    case T::Asphalt: return AsphaltAt;
    case T::White: return [](float, float, float) { return Grey(1.0f); };
    case T::WindowShutters:
      return [](float u, float v, float px) {
        // Open shutters either side of a narrower window.
        if (u < 0.2f || u > 0.8f) {
          const float slat = std::fmod(v * 14.0f, 1.0f);
          const Color s = slat > 0.7f ? Color{0.13f, 0.42f, 0.37f} : Color{0.2f, 0.56f, 0.49f};
          const float ink = Rim(u, v, u < 0.2f ? 0.0f : 0.8f, 0.12f, u < 0.2f ? 0.2f : 1.0f, 0.96f, 2.0f * px, px);
          return v < 0.12f ? Grey(0.85f) : Mix(s, kInk, ink);
        }
        return WindowAt((u - 0.2f) / 0.6f, v, px / 0.6f, {0.24f, 0.36f, 0.5f}, {0.46f, 0.62f, 0.8f}, kCream, true);
      };
    case T::Stone: return StoneAt;
    case T::Grate: return GrateAt;
    case T::Skyline: return [](float u, float v, float px) { return SkylineAt(u, v, px, false); };
    case T::SkylineLit: return [](float u, float v, float px) { return SkylineAt(u, v, px, true); };
    case T::Puddle: return PuddleAt;
    case T::Glow: return GlowAt;
    case T::Wood: return WoodAt;
    case T::Metal: return MetalAt;
    case T::Leaves: return LeavesAt;
    case T::Kerb: return KerbAt;
    case T::Drain: return DrainAt;
    case T::Count: break;
  }
  return [](float, float, float) { return Grey(1.0f); };
}

// ---- the signs ----

constexpr std::array<std::string_view, StreetAtlas::kSignCount> kSignNames = {
    "Whisker & Co.", "Tin Can Diner", "Purrfect Pressing", "Bins & Bits",      "Moonlit Noodles", "Corner Comics",
    "Paws Bakery",   "Rooftop Records", "The Lucky Sardine", "Alley Optics",   "Night Owl Books", "Dot's Laundry",
    "Tabby Tailors", "Fishbone Grill", "Scratch Hardware", "Velvet Paw Café"};

struct SignStyle {
  Color plate, text;
};
constexpr std::array<SignStyle, 6> kSignStyles = {
    SignStyle{{0.96f, 0.93f, 0.87f}, {0.85f, 0.27f, 0.23f}}, SignStyle{{0.18f, 0.55f, 0.49f}, {0.96f, 0.93f, 0.87f}},
    SignStyle{{0.24f, 0.27f, 0.44f}, {0.98f, 0.78f, 0.3f}},  SignStyle{{0.85f, 0.27f, 0.23f}, {0.98f, 0.95f, 0.88f}},
    SignStyle{{0.95f, 0.69f, 0.23f}, {0.2f, 0.14f, 0.2f}},   SignStyle{{0.34f, 0.41f, 0.72f}, {0.98f, 0.95f, 0.88f}}};
constexpr std::array<Color, 4> kNeon = {Color{1.0f, 0.31f, 0.64f}, Color{0.25f, 0.88f, 1.0f}, Color{0.72f, 1.0f, 0.35f},
                                        Color{1.0f, 0.7f, 0.28f}};

// Signs first, first + step, ... (each painting thread its own share).
void PaintSigns(Color32* px, int first, int step) {
  TextPainter painter;
  for (int i = first; i < StreetAtlas::kSignCount; i += step)
    for (int night = 0; night < 2; ++night) {
      const int slot = i * 2 + night;
      const int x0 = (slot % 4) * kSignW, y0 = StreetAtlas::kSize / 2 + (slot / 4) * kSignH;
      const SignStyle& st = kSignStyles[static_cast<size_t>(i) % kSignStyles.size()];
      const Color neon = kNeon[static_cast<size_t>(i) % kNeon.size()];
      const Color plate = night ? Color{0.1f, 0.09f, 0.16f} : st.plate;
      for (int y = 0; y < kSignH; ++y)
        for (int x = 0; x < kSignW; ++x) {
          // A plate with an ink border and a lighter rim inside it.
          const float ink = (x < 4 || y < 4 || x >= kSignW - 4 || y >= kSignH - 4) ? 1.0f : 0.0f;
          const float rim = (x < 8 || y < 8 || x >= kSignW - 8 || y >= kSignH - 8) ? 1.0f : 0.0f;
          Color c = Mix(plate, night ? neon * 0.7f : Mix(plate, Grey(1.0f), 0.35f), rim);
          c = Mix(c, night ? Color{0.05f, 0.04f, 0.08f} : kInk, ink);
          c.a = 1;
          px[static_cast<size_t>((y0 + y) * StreetAtlas::kSize + x0 + x)] = Color32(c);
        }
      if (night)
        painter.Paint(px, StreetAtlas::kSize, StreetAtlas::kSize, x0 + 10, y0 + 8, kSignW - 20, kSignH - 16, kSignNames[static_cast<size_t>(i)],
                      Mix(neon, Grey(1.0f), 0.45f), Color{neon.r, neon.g, neon.b, 0.75f}, 3, 40.0f);
      else
        painter.Paint(px, StreetAtlas::kSize, StreetAtlas::kSize, x0 + 10, y0 + 8, kSignW - 20, kSignH - 16, kSignNames[static_cast<size_t>(i)], st.text,
                      kInk, 2, 40.0f);
    }
}

}  // namespace

// ---- the atlas ----

TexturePtr StreetAtlas::Texture() {
  static const TexturePtr atlas = [] {
    TexturePtr tex = Texture2D::Create(kSize, kSize, "StreetAtlas");
    tex->wrapMode = TextureWrapMode::Clamp;
    // Mip levels keep far fronts from shimmering; the nearest level is read (a software
    // rasteriser pays for every texel a pixel blends).
    tex->filterMode = FilterMode::Bilinear;
    tex->mipChain = true;
    Color32* px = tex->rawData();
    // Painted on a few threads (a start-up cost before the title's first frame): the signs
    // on one, the tiles shared by the others; every thread writes its own pixels.
    auto paintTiles = [px](int first, int step) {
      for (int t = first; t < static_cast<int>(Tile::Count); t += step) {
        const Painter paint = PainterFor(static_cast<Tile>(t));
        const int tx = (t % kCols) * kTile, ty = (t / kCols) * kTile;
        const int inner = kTile - 2 * kMargin;
        const float step1 = 1.0f / static_cast<float>(inner);
        for (int y = 0; y < kTile; ++y)
          for (int x = 0; x < kTile; ++x) {
            // The margin repeats the tile's edge.
            const int ix = std::clamp(x - kMargin, 0, inner - 1), iy = std::clamp(y - kMargin, 0, inner - 1);
            const Color c = paint((static_cast<float>(ix) + 0.5f) * step1, (static_cast<float>(iy) + 0.5f) * step1, step1);
            px[static_cast<size_t>((ty + y) * kSize + tx + x)] = Color32(c);
          }
      }
    };
    constexpr int kTileThreads = 3, kSignThreads = 3;
    if (engine::Application::workerThreads() == 0) {
      // A page without threads paints the same shares one after another.
      for (int i = 0; i < kTileThreads; ++i) paintTiles(i, kTileThreads);
      for (int i = 0; i < kSignThreads; ++i) PaintSigns(px, i, kSignThreads);
    } else {
      std::vector<std::thread> workers;
      for (int i = 0; i < kTileThreads; ++i) workers.emplace_back(paintTiles, i, kTileThreads);
      for (int i = 0; i < kSignThreads; ++i) workers.emplace_back([px, i] { PaintSigns(px, i, kSignThreads); });
      for (std::thread& w : workers) w.join();
    }
    tex->Apply();
    return tex;
  }();
  return atlas;
}

Vector4 StreetAtlas::Uv(Tile t) {
  const int i = static_cast<int>(t);
  const float x0 = static_cast<float>((i % kCols) * kTile + kMargin) + 0.5f;
  const float y0 = static_cast<float>((i / kCols) * kTile + kMargin) + 0.5f;
  const float span = static_cast<float>(kTile - 2 * kMargin) - 1.0f;
  const float s = static_cast<float>(kSize);
  return {x0 / s, y0 / s, (x0 + span) / s, (y0 + span) / s};
}

Vector4 StreetAtlas::SignUv(int index, bool night) {
  const int i = ((index % kSignCount) + kSignCount) % kSignCount;
  const int slot = i * 2 + (night ? 1 : 0);
  const float s = static_cast<float>(kSize);
  const float x0 = static_cast<float>((slot % 4) * kSignW) + 1.0f, y0 = static_cast<float>(kSize / 2 + (slot / 4) * kSignH) + 1.0f;
  return {x0 / s, y0 / s, (x0 + kSignW - 2.0f) / s, (y0 + kSignH - 2.0f) / s};
}

std::string_view StreetAtlas::SignName(int index) {
  return kSignNames[static_cast<size_t>(((index % kSignCount) + kSignCount) % kSignCount)];
}

const std::vector<MaterialPtr>& StreetAtlas::Materials() {
  static const std::vector<MaterialPtr> materials = [] {
    MaterialPtr lit = Material::Create(ShaderKind::Lit, "Street");
    lit->setMainTexture(Texture());
    MaterialPtr glow = Material::Create(ShaderKind::Unlit, "StreetGlow");
    glow->setMainTexture(Texture());
    MaterialPtr pool = Material::Create(ShaderKind::Particles, "StreetLightPool");
    pool->setMainTexture(Texture());
    pool->SetFloat("_Additive", 1.0f);
    MaterialPtr litPlain = Material::Create(ShaderKind::Lit, "StreetPlain");
    MaterialPtr glowPlain = Material::Create(ShaderKind::Unlit, "StreetGlowPlain");
    return std::vector<MaterialPtr>{lit, glow, pool, litPlain, glowPlain};
  }();
  return materials;
}

const MaterialPtr& StreetAtlas::GroundMaterial() {
  static const MaterialPtr ground = Material::Create(ShaderKind::Lit, "StreetGround");
  return ground;
}

const std::vector<MaterialPtr>& StreetAtlas::StageMaterials() {
  static const std::vector<MaterialPtr> materials = [] {
    std::vector<MaterialPtr> m = Materials();
    m.push_back(GroundMaterial());
    return m;
  }();
  return materials;
}
