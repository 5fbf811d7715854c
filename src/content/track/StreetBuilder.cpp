#include "content/track/StreetBuilder.h"

// Sections: palettes; the path; the road and pavements; building fronts; props and cables;
// building it all.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "content/track/StreetAtlas.h"
#include "content/track/StreetMesh.h"

using namespace engine;
using Tile = StreetAtlas::Tile;

namespace {

// ---- palettes ----

struct Palette {
  Color asphalt, line, kerb, paving, trim, roof, metal, wood, skyline, cable;
  std::array<Color, 3> brick;
  std::array<Color, 4> plaster;
  std::array<Color, 4> doors;
  bool night = false;
  bool market = false;
  bool calm = false;
};

constexpr Color Hex(uint32_t rgb) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
          static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f};
}

Palette PaletteFor(StreetBuilder::Look look) {
  using L = StreetBuilder::Look;
  Palette p;
  const bool night = StreetBuilder::IsNight(look);
  if (!night) {
    p.asphalt = Hex(0x55575F);
    p.line = Hex(0xF2EEDD);
    p.kerb = Hex(0xAAA397);
    p.paving = Hex(0xB8AFA2);
    p.trim = Hex(0xE9E0CF);
    p.roof = Hex(0x6B5B5E);
    p.metal = Hex(0x5A6470);
    p.wood = Hex(0xC08A5A);
    p.skyline = Hex(0xA9BCD6);
    p.cable = Hex(0x2B1E2E);
    p.brick = {Hex(0xC0644A), Hex(0xD58266), Hex(0x9A5444)};
    p.plaster = {Hex(0xF0DDB4), Hex(0xA8D2C3), Hex(0xEDB497), Hex(0xC2CDE6)};
    p.doors = {Hex(0xD9443A), Hex(0x2F8C7C), Hex(0x5669B8), Hex(0xF1B13B)};
  } else {
    p.asphalt = Hex(0x2C2F3C);
    p.line = Hex(0xE9D9A0);
    p.kerb = Hex(0x5A5A6A);
    p.paving = Hex(0x4F5064);
    p.trim = Hex(0x6C6A80);
    p.roof = Hex(0x1E1F2E);
    p.metal = Hex(0x3A4050);
    p.wood = Hex(0x6B4E3E);
    p.skyline = Hex(0x2A3160);
    p.cable = Hex(0x0A0B1C);
    p.brick = {Hex(0x74424F), Hex(0x84504A), Hex(0x5C3440)};
    p.plaster = {Hex(0x4C5680), Hex(0x5A4C74), Hex(0x3D6068), Hex(0x6A5A6E)};
    p.doors = {Hex(0x8C3A44), Hex(0x2F6A64), Hex(0x404A88), Hex(0x9A7A3A)};
  }
  p.night = night;
  p.market = look == L::Market || look == L::NightMarket;
  p.calm = look == L::Tutorial;
  if (p.calm) {
    // The tutorial's street: the day a step lighter, pastel plaster only.
    p.brick = {Hex(0xD08A70), Hex(0xDDA08A), Hex(0xC77E66)};
    p.asphalt = Hex(0x62656E);
  }
  return p;
}

// A fixed hash of a name and two numbers to [0, 1): the same street every build.
float Hash(const std::string& name, int a, int b) {
  uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  h = (h ^ static_cast<uint32_t>(a)) * 16777619u;
  h = (h ^ static_cast<uint32_t>(b * 7919)) * 16777619u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xFFFFFFu) / 16777216.0f;
}

Color Scaled(const Color& c, float s) { return {c.r * s, c.g * s, c.b * s, c.a}; }
// Lighter by `s`, towards white where it would pass it.
Color Mix3(const Color& c, float s) {
  return {std::min(1.0f, c.r * s), std::min(1.0f, c.g * s), std::min(1.0f, c.b * s), c.a};
}
Color Tinted(const Color& c, const Color& t) { return {c.r * t.r, c.g * t.g, c.b * t.b, c.a}; }
float YawOf(const Vector3& along) { return std::atan2(along.x, along.z) * 180.0f / 3.14159265f; }
// The right of a direction along the ground.
Vector3 RightOf(const Vector3& d) { return glm::normalize(Vector3(d.z, 0.0f, -d.x)); }

// ---- the path ----

class Path {
 public:
  explicit Path(const std::vector<Vector3>& pts) : m_Points(pts) {
    m_Length.push_back(0.0f);
    for (size_t i = 1; i < pts.size(); ++i) m_Length.push_back(m_Length.back() + glm::length(pts[i] - pts[i - 1]));
  }
  float length() const { return m_Length.back(); }
  size_t count() const { return m_Points.size(); }
  const Vector3& point(size_t i) const { return m_Points[i]; }
  // Direction of the stretch from point i to i + 1 (the last point: of the last stretch).
  Vector3 Along(size_t i) const {
    const size_t a = std::min(i, m_Points.size() - 2);
    return glm::normalize(m_Points[a + 1] - m_Points[a]);
  }
  // The right at point i, halfway between the stretches either side (strips join there).
  Vector3 RightAt(size_t i) const {
    Vector3 r = RightOf(Along(i));
    if (i > 0 && i + 1 < m_Points.size()) r = glm::normalize(r + RightOf(Along(i - 1)));
    return r;
  }
  // The point and the road's direction at distance s along the path.
  void At(float s, Vector3& pos, Vector3& along) const {
    s = std::clamp(s, 0.0f, length());
    size_t i = 0;
    while (i + 2 < m_Points.size() && m_Length[i + 1] < s) ++i;
    const float span = std::max(1e-4f, m_Length[i + 1] - m_Length[i]);
    pos = glm::mix(m_Points[i], m_Points[i + 1], (s - m_Length[i]) / span);
    along = Along(i);
  }

 private:
  std::vector<Vector3> m_Points;
  std::vector<float> m_Length;
};

// ---- the road and pavements ----

constexpr float kKerbHeight = StreetBuilder::kKerbHeight;

void Road(StreetMesh& m, const Path& path, const Palette& pal, const std::string& name, int variant) {
  const float half = StreetBuilder::kRoadWidth * 0.5f;
  const float kerbOut = half + StreetBuilder::kKerbWidth, front = StreetBuilder::kFrontLine;
  const Vector4 none = StreetAtlas::Uv(Tile::White);
  constexpr StreetMesh::Layer G = StreetMesh::kGround;
  // The road darkens towards its kerbs (shade of the kerb and the fronts).
  const std::array<float, 5> xs = {-half, -half * 0.5f, 0.0f, half * 0.5f, half};
  const std::array<float, 5> shade = {0.72f, 0.94f, 1.0f, 0.94f, 0.72f};
  for (size_t i = 0; i + 1 < path.count(); ++i) {
    const Vector3 a = path.point(i), b = path.point(i + 1);
    const Vector3 ra = path.RightAt(i), rb = path.RightAt(i + 1);
    for (size_t k = 0; k + 1 < xs.size(); ++k) {
      const Color c0 = Scaled(pal.asphalt, shade[k]), c1 = Scaled(pal.asphalt, shade[k + 1]);
      m.Ground(G, a + ra * xs[k], b + rb * xs[k], b + rb * xs[k + 1], a + ra * xs[k + 1], none, c0, c0, c1, c1);
    }
    // Dashed lane lines between the lanes.
    const Vector3 along = path.Along(i), mid = (a + b) * 0.5f + Vector3(0, 0.006f, 0);
    const Vector3 r = RightOf(along);
    for (float x : {-0.5f, 0.5f}) m.Face(G, mid + r * x, {0, 1, 0}, along, {0.035f, 0.6f}, none, pal.line, pal.line);
    // Puddles (the sky in them) and drain covers by the kerbs, outside the lanes' middles.
    for (float side : {-1.0f, 1.0f}) {
      const float h = Hash(name, static_cast<int>(i) * 2 + (side > 0), 900 + variant);
      const Vector3 at = mid + r * (side * (half - 0.45f)) + Vector3(0, 0.002f, 0);
      if (h < 0.12f) {
        const Color water = pal.night ? Hex(0x2A3566) : Hex(0x7F9CBF);
        m.Face(G, at, {0, 1, 0}, along, {0.32f, 0.75f}, none, Scaled(water, 0.8f), water);
        m.Face(G, at + Vector3(0, 0.001f, 0) + along * 0.2f, {0, 1, 0}, along, {0.2f, 0.08f}, none,
               Mix3(water, 1.3f), Mix3(water, 1.3f));
      } else if (h > 0.93f) {
        m.Face(G, at + r * (side * 0.15f), {0, 1, 0}, along, {0.22f, 0.22f}, none, Scaled(pal.asphalt, 0.55f),
               Scaled(pal.asphalt, 0.55f));
      }
    }
    for (float side : {-1.0f, 1.0f}) {
      const Vector3 up(0, kKerbHeight, 0);
      // The kerb's face to the road and its top, then the pavement's slabs to the fronts
      // (each a shade apart, darker at the fronts' foot).
      const Vector3 fa = a + ra * (side * half), fb = b + rb * (side * half);
      const Color kl = Scaled(pal.kerb, 0.7f), kt = pal.kerb;
      m.Face(G, (fa + fb) * 0.5f + up * 0.5f, r * -side, {0, 1, 0}, {glm::length(fb - fa) * 0.5f + 0.02f, kKerbHeight * 0.5f},
             none, kl, kt);
      const Vector3 ka = a + ra * (side * kerbOut) + up, kb = b + rb * (side * kerbOut) + up;
      m.Ground(G, fa + up, fb + up, kb, ka, none, kt, kt, kt, kt);
      const Vector3 pa = a + ra * (side * front) + up, pb = b + rb * (side * front) + up;
      for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col) {
          const float t0 = 0.5f * static_cast<float>(row), t1 = t0 + 0.5f;
          const float w0 = 0.5f * static_cast<float>(col), w1 = w0 + 0.5f;
          const Vector3 k0 = glm::mix(ka, kb, t0), k1 = glm::mix(ka, kb, t1);
          const Vector3 p0 = glm::mix(pa, pb, t0), p1 = glm::mix(pa, pb, t1);
          const Vector3 q[4] = {glm::mix(k0, p0, w0), glm::mix(k1, p1, w0), glm::mix(k1, p1, w1), glm::mix(k0, p0, w1)};
          const float tone = ((static_cast<int>(i) * 2 + row + col) % 2 ? 1.03f : 0.95f) *
                             (0.97f + 0.06f * Hash(name, static_cast<int>(i) * 4 + row * 2 + col, side > 0 ? 11 : 13));
          const Color inner = Scaled(pal.paving, tone), outer = Scaled(pal.paving, tone * (col ? 0.72f : 0.92f));
          const Color edge = Scaled(pal.paving, tone * (col ? 0.92f : 1.0f));
          m.Ground(G, q[0], q[1], q[2], q[3], none, edge, edge, col ? outer : inner, col ? outer : inner);
        }
    }
  }
}

// ---- building fronts ----

struct Lot {
  Vector3 a;      // the front's start, on the ground at the front line
  Vector3 along;  // along the street (unit)
  Vector3 out;    // the front's normal, towards the road (unit)
  float width = 4;
  int index = 0;
  float side = 1;
};

// A point on the front: `x` along it from its start, `y` up, `z` out towards the road.
Vector3 On(const Lot& l, float x, float y, float z = 0.0f) { return l.a + l.along * x + Vector3(0, y, 0) + l.out * z; }

// An opening in a front (its wall is not drawn behind it): x along the front, y up.
struct Opening {
  float x0, x1, y0, y1;
};

void Window(StreetMesh& m, const Lot& l, const Palette& pal, float x, float y, float w, float h, float hash,
            std::vector<Opening>& openings) {
  const bool lit = pal.night && hash < 0.62f;
  const Tile tile = pal.night ? (lit ? Tile::WindowLit : Tile::WindowDark)
                              : (hash > 0.78f && !pal.market ? Tile::WindowShutters : Tile::Window);
  const float width = tile == Tile::WindowShutters ? w * 1.55f : w;
  openings.push_back({x - width * 0.5f, x + width * 0.5f, y, y + h});
  const Color c = lit ? Color{0.95f + 0.05f * hash, 0.9f, 0.85f, 1.0f} : Color{1, 1, 1, 1};
  m.SetFront(true);
  m.Face(lit ? StreetMesh::kGlow : StreetMesh::kLit, On(l, x, y + h * 0.5f, 0.03f), l.out, {0, 1, 0},
         {width * 0.5f, h * 0.5f}, StreetAtlas::Uv(tile), c, c);
  m.SetFront(false);
}

// The wall in flat colour from the ground to `height`, around its openings (nothing is
// drawn twice: a software rasteriser pays for every hidden pixel too): dark at its foot,
// shaded under the cornice.
void Wall(StreetMesh& m, const Lot& l, float height, const Color& wall, const std::vector<Opening>& openings) {
  auto shade = [&](float y) {
    const float foot = y < 1.0f ? 0.6f + 0.32f * y : 0.92f + 0.08f * std::min(1.0f, (y - 1.0f) / 1.4f);
    const float eaves = std::clamp((height - y) / 1.2f, 0.0f, 1.0f);
    return Scaled(wall, foot * (0.8f + 0.2f * eaves));
  };
  std::vector<float> ys = {0.0f, 1.0f, height};
  for (const Opening& o : openings) {
    ys.push_back(o.y0);
    ys.push_back(o.y1);
  }
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end(), [](float a, float b) { return std::fabs(a - b) < 1e-3f; }), ys.end());
  const Vector4 plain = StreetAtlas::Uv(Tile::White);
  std::vector<std::pair<float, float>> holes;
  for (size_t i = 0; i + 1 < ys.size(); ++i) {
    const float y0 = ys[i], y1 = ys[i + 1];
    if (y1 <= y0 || y0 >= height) continue;
    holes.clear();
    for (const Opening& o : openings)
      if (o.y0 <= y0 + 1e-3f && o.y1 >= y1 - 1e-3f) holes.push_back({o.x0, o.x1});
    std::sort(holes.begin(), holes.end());
    float x = 0.0f;
    auto piece = [&](float x0, float x1) {
      if (x1 - x0 < 1e-3f) return;
      m.Face(StreetMesh::kLit, On(l, (x0 + x1) * 0.5f, (y0 + y1) * 0.5f), l.out, {0, 1, 0},
             {(x1 - x0) * 0.5f, (y1 - y0) * 0.5f}, plain, shade(y0), shade(y1));
    };
    for (const auto& [h0, h1] : holes) {
      piece(x, std::max(x, h0));
      x = std::max(x, h1);
    }
    piece(x, l.width);
  }
}

void Building(StreetMesh& m, const Lot& l, const Palette& pal, const std::string& name, int variant, float& tallest,
              float previousHeight) {
  auto H = [&](int k) { return Hash(name, l.index * 31 + k, variant * 101 + (l.side > 0 ? 7 : 3)); };
  const bool brick = H(1) < (pal.calm ? 0.3f : 0.55f);
  const Color wall = brick ? pal.brick[static_cast<size_t>(H(2) * 3.0f) % 3] : pal.plaster[static_cast<size_t>(H(2) * 4.0f) % 4];
  const Vector4 wallUv = StreetAtlas::Uv(Tile::White);
  int floors = pal.market ? 1 + static_cast<int>(H(3) * 2.0f) : 2 + static_cast<int>(H(3) * (pal.calm ? 2.0f : 3.0f));
  floors = std::max(1, floors);
  const float groundH = 2.4f, floorH = 1.6f;
  const float height = groundH + static_cast<float>(floors - 1) * floorH;
  tallest = std::max(tallest, height);
  const float depth = 4.0f;
  const int cols = std::max(2, static_cast<int>(std::lround(l.width / 1.5f)));
  const float cw = l.width / static_cast<float>(cols);

  const Vector4 plain = StreetAtlas::Uv(Tile::White);
  std::vector<Opening> openings;
  const float yaw = YawOf(l.along);
  // The building's shadow on the street: its front as a thin slab (the rest of its box
  // would throw its shadow behind the front, where no street is to take it, and cost the
  // shadow map its pixels).
  m.Box(StreetMesh::kShadow, On(l, l.width * 0.5f, height * 0.5f, -0.1f), {0.2f, height, l.width}, yaw,
        StreetAtlas::Uv(Tile::White), wall);
  if (brick)
    for (int r = 1; r < floors; ++r)
      m.Box(StreetMesh::kLit, On(l, l.width * 0.5f, groundH + static_cast<float>(r - 1) * floorH, 0.03f),
            {0.08f, 0.1f, l.width}, YawOf(l.along), plain, Scaled(Tinted(pal.trim, wall), 0.95f), 0.85f);
  // Plinth and cornice.
  m.Box(StreetMesh::kLit, On(l, l.width * 0.5f, 0.2f, 0.04f), {0.1f, 0.4f, l.width}, yaw, StreetAtlas::Uv(Tile::Stone),
        Scaled(Tinted(pal.trim, wall), 0.75f), 0.7f);
  m.Box(StreetMesh::kLit, On(l, l.width * 0.5f, height + 0.14f, 0.1f), {0.34f, 0.28f, l.width + 0.12f}, yaw,
        StreetAtlas::Uv(Tile::Stone), pal.trim, 0.8f);
  // The roof, and the side the oncoming camera sees where the neighbour is lower.
  m.Face(StreetMesh::kLit, On(l, l.width * 0.5f, height + 0.28f, -depth * 0.5f), {0, 1, 0}, l.along,
         {depth * 0.5f, l.width * 0.5f}, StreetAtlas::Uv(Tile::White), pal.roof, pal.roof);
  if (height > previousHeight) {
    const float y0 = std::max(0.0f, previousHeight);
    m.Face(StreetMesh::kLit, On(l, 0.0f, (y0 + height) * 0.5f, -depth * 0.5f), -l.along, {0, 1, 0},
           {depth * 0.5f, (height - y0) * 0.5f}, wallUv, Scaled(wall, y0 > 0 ? 0.7f : 0.55f), Scaled(wall, 0.8f));
  }

  // Upper floors: a framed window per column.
  for (int r = 1; r < floors; ++r)
    for (int c = 0; c < cols; ++c)
      Window(m, l, pal, (static_cast<float>(c) + 0.5f) * cw, groundH + static_cast<float>(r - 1) * floorH + 0.3f,
             std::min(0.8f, cw * 0.56f), 1.0f, H(40 + r * 8 + c), openings);

  // The ground floor: a shop (window, door, awning, sign) or a house door between windows.
  const bool shop = pal.market || H(4) < (pal.calm ? 0.5f : 0.78f);
  const Color door = pal.doors[static_cast<size_t>(H(5) * 4.0f) % 4];
  const float doorX = H(6) < 0.5f ? cw * 0.5f : l.width - cw * 0.5f;
  m.SetFront(true);
  m.Face(StreetMesh::kLit, On(l, doorX, 0.82f, 0.02f), l.out, {0, 1, 0}, {0.45f, 0.82f}, StreetAtlas::Uv(Tile::Door),
         Scaled(door, 0.8f), door);
  m.SetFront(false);
  openings.push_back({doorX - 0.45f, doorX + 0.45f, 0.0f, 1.64f});
  if (shop) {
    const float x0 = doorX < l.width * 0.5f ? cw + 0.1f : 0.15f;
    const float x1 = doorX < l.width * 0.5f ? l.width - 0.15f : l.width - cw - 0.1f;
    const float w = x1 - x0, cx = (x0 + x1) * 0.5f;
    const bool lit = pal.night && H(7) < 0.8f;
    const bool shutter = !pal.night && H(7) > 0.9f;
    m.SetFront(true);
    m.Face(lit ? StreetMesh::kGlow : StreetMesh::kLit, On(l, cx, 0.95f, 0.03f), l.out, {0, 1, 0}, {w * 0.5f, 0.6f},
           StreetAtlas::Uv(shutter ? Tile::Shutter : (lit ? Tile::ShopWindowLit : Tile::ShopWindow)),
           shutter ? Scaled(pal.metal, 1.6f) : Color{1, 1, 1, 1}, shutter ? Scaled(pal.metal, 1.9f) : Color{1, 1, 1, 1});
    m.SetFront(false);
    openings.push_back({cx - w * 0.5f, cx + w * 0.5f, 0.35f, 1.55f});
    // The awning: a striped slope out over the pavement, its underside in shade.
    if (H(8) < (pal.market ? 0.95f : 0.65f)) {
      static constexpr std::array<Tile, 4> awnings = {Tile::AwningRed, Tile::AwningGreen, Tile::AwningBlue,
                                                      Tile::AwningGold};
      const Vector4 uv = StreetAtlas::Uv(awnings[static_cast<size_t>(H(9) * 4.0f) % 4]);
      const float reach = pal.market ? 1.2f : 0.9f, drop = 0.35f;
      const Vector3 top = On(l, cx, 1.85f, 0.0f), low = On(l, cx, 1.85f - drop, reach);
      const Vector3 slope = glm::normalize(low - top);
      const Vector3 n = glm::normalize(glm::cross(slope, l.along)) * (glm::dot(glm::cross(slope, l.along), Vector3(0, 1, 0)) > 0 ? 1.0f : -1.0f);
      const Color tint = pal.night ? Color{0.55f, 0.5f, 0.6f, 1.0f} : Color{1, 1, 1, 1};
      const float half = glm::length(low - top) * 0.5f;
      m.Face(StreetMesh::kLit, (top + low) * 0.5f, n, -slope, {w * 0.5f + 0.1f, half}, uv, tint, tint);
      m.Face(StreetMesh::kLit, (top + low) * 0.5f - n * 0.04f, -n, slope, {w * 0.5f + 0.1f, half}, uv, Scaled(tint, 0.45f),
             Scaled(tint, 0.45f));
      m.Face(StreetMesh::kLit, low - Vector3(0, 0.1f, 0), l.out, {0, 1, 0}, {w * 0.5f + 0.1f, 0.1f},
             {uv.x, uv.y, uv.z, uv.y + (uv.w - uv.y) * 0.22f}, tint, tint);
      m.Box(StreetMesh::kShadow, (top + low) * 0.5f, {reach, drop + 0.05f, w + 0.2f}, yaw, uv, tint);
    }
    // The sign over the shop: a plate of 4 : 1 on a dark backing.
    const int signIndex = static_cast<int>(Hash(name, l.index * 13 + variant, l.side > 0 ? 5 : 9) * 1000.0f);
    const float sw = std::min(w, 1.9f), sh = sw * 0.25f;
    m.Box(StreetMesh::kLit, On(l, cx, 2.08f, 0.04f), {0.08f, sh + 0.06f, sw + 0.06f}, yaw, StreetAtlas::Uv(Tile::White),
          Scaled(pal.cable, 1.5f));
    m.Face(pal.night ? StreetMesh::kGlow : StreetMesh::kLit, On(l, cx, 2.08f, 0.085f), l.out, {0, 1, 0},
           {sw * 0.5f, sh * 0.5f}, StreetAtlas::SignUv(signIndex, pal.night), Color{1, 1, 1, 1}, Color{1, 1, 1, 1});
  } else {
    for (int c = 0; c < cols; ++c) {
      const float x = (static_cast<float>(c) + 0.5f) * cw;
      if (std::fabs(x - doorX) < 0.1f) continue;
      Window(m, l, pal, x, 0.7f, std::min(0.8f, cw * 0.56f), 1.0f, H(80 + c), openings);
    }
  }

  Wall(m, l, height, wall, openings);

  // A drain pipe down one edge; a fire escape on some tall brick fronts.
  if (H(10) < 0.5f)
    m.Box(StreetMesh::kLit, On(l, l.width - 0.12f, height * 0.5f, 0.08f), {0.1f, height, 0.1f}, yaw,
          StreetAtlas::Uv(Tile::Metal), Scaled(pal.metal, 0.9f), 0.7f);
  if (brick && floors >= 3 && H(11) < 0.45f && !pal.market) {
    const float len = std::min(2.6f, l.width - 0.8f), cx = l.width * 0.5f;
    for (int r = 1; r < floors; ++r) {
      const float y = groundH + static_cast<float>(r - 1) * floorH;
      m.Box(StreetMesh::kLit, On(l, cx, y, 0.45f), {0.85f, 0.06f, len}, yaw, StreetAtlas::Uv(Tile::Grate),
            Scaled(pal.metal, 0.9f));
      m.Box(StreetMesh::kLit, On(l, cx, y + 0.5f, 0.86f), {0.04f, 0.04f, len}, yaw, StreetAtlas::Uv(Tile::White),
            pal.cable);
      for (float e : {-0.5f, 0.5f})
        m.Box(StreetMesh::kLit, On(l, cx + e * len, y + 0.25f, 0.86f), {0.04f, 0.5f, 0.04f}, yaw,
              StreetAtlas::Uv(Tile::White), pal.cable);
      // The ladder down to the floor below.
      if (r > 1)
        for (float e : {-0.15f, 0.15f})
          m.Box(StreetMesh::kLit, On(l, cx + len * 0.5f - 0.35f + e, y - floorH * 0.5f, 0.7f), {0.04f, floorH, 0.04f},
                yaw, StreetAtlas::Uv(Tile::White), pal.cable);
    }
  }
  // Something on the roof, and a taller block behind for the skyline.
  if (H(12) < 0.35f) {
    const Vector3 base = On(l, l.width * (0.3f + 0.4f * H(13)), height + 0.28f, -depth * 0.5f);
    if (H(14) < 0.5f) {
      m.Box(StreetMesh::kLit, base + Vector3(0, 1.15f, 0), {1.1f, 1.0f, 1.1f}, yaw, StreetAtlas::Uv(Tile::Wood),
            Tinted(pal.wood, {0.8f, 0.8f, 0.8f, 1}), 0.85f);
      for (float dx : {-0.4f, 0.4f})
        m.Box(StreetMesh::kLit, base + l.along * dx + Vector3(0, 0.33f, 0), {0.08f, 0.66f, 0.08f}, yaw,
              StreetAtlas::Uv(Tile::White), pal.cable);
    } else {
      m.Box(StreetMesh::kLit, base + Vector3(0, 0.5f, 0), {0.45f, 1.0f, 0.45f}, yaw, wallUv, Scaled(wall, 0.9f), 0.8f);
    }
  }
  if (H(15) < (pal.market ? 0.5f : 0.35f)) {
    const float h2 = height + 2.5f + 5.0f * H(16);
    const float back = 6.0f + 6.0f * H(17);
    const Vector4 sky = StreetAtlas::Uv(pal.night ? Tile::SkylineLit : Tile::Skyline);
    // Only what shows over the front's roof.
    const float b0 = height - 0.5f;
    const Vector3 c = On(l, l.width * 0.5f, (b0 + h2) * 0.5f, -back);
    const float f = (h2 - b0) / h2;
    const Vector4 skyPart{sky.x, sky.w - (sky.w - sky.y) * f, sky.z, sky.w};
    m.Face(pal.night ? StreetMesh::kGlow : StreetMesh::kLit, c, l.out, {0, 1, 0}, {l.width * 0.48f, (h2 - b0) * 0.5f}, skyPart,
           pal.night ? Color{0.55f, 0.55f, 0.7f, 1} : pal.skyline, pal.night ? Color{0.55f, 0.55f, 0.7f, 1} : pal.skyline);
    m.Face(StreetMesh::kLit, On(l, l.width * 0.5f, h2, -back - 2.0f), {0, 1, 0}, l.along, {2.0f, l.width * 0.48f},
           StreetAtlas::Uv(Tile::White), Scaled(pal.skyline, 0.8f), Scaled(pal.skyline, 0.8f));
  }
}

// ---- props and cables ----

void LampPost(StreetMesh& m, const Vector3& foot, const Vector3& along, const Vector3& toRoad, const Palette& pal,
              std::vector<Vector3>& lamps) {
  const float yaw = YawOf(along);
  const Vector4 metal = StreetAtlas::Uv(Tile::Metal), white = StreetAtlas::Uv(Tile::White), glow = StreetAtlas::Uv(Tile::Glow);
  m.Box(StreetMesh::kLit, foot + Vector3(0, 0.15f, 0), {0.24f, 0.3f, 0.24f}, yaw, metal, Scaled(pal.metal, 0.7f), 0.6f);
  m.Box(StreetMesh::kLit, foot + Vector3(0, 1.7f, 0), {0.1f, 3.4f, 0.1f}, yaw, metal, Scaled(pal.metal, 0.8f), 0.7f);
  m.Box(StreetMesh::kShadow, foot + Vector3(0, 1.7f, 0), {0.12f, 3.4f, 0.12f}, yaw, metal, pal.metal);
  m.Box(StreetMesh::kShadow, foot + toRoad * 0.45f + Vector3(0, 3.3f, 0), {0.9f, 0.16f, 0.3f}, YawOf(toRoad) + 90.0f,
        metal, pal.metal);
  m.Box(StreetMesh::kLit, foot + toRoad * 0.35f + Vector3(0, 3.35f, 0), {0.7f, 0.07f, 0.07f}, YawOf(toRoad) + 90.0f,
        white, pal.cable);
  const Vector3 head = foot + toRoad * 0.72f + Vector3(0, 3.22f, 0);
  m.Box(StreetMesh::kLit, head + Vector3(0, 0.08f, 0), {0.42f, 0.1f, 0.3f}, yaw, white, Scaled(pal.metal, 0.7f));
  m.Box(pal.night ? StreetMesh::kGlow : StreetMesh::kLit, head - Vector3(0, 0.02f, 0), {0.3f, 0.1f, 0.22f}, yaw, white,
        pal.night ? Color{1.0f, 0.86f, 0.55f, 1} : Color{0.95f, 0.93f, 0.85f, 1});
  if (pal.night) {
    lamps.push_back(head - Vector3(0, 0.3f, 0));
    // The pool of light under it, over the road and the pavement.
    const Color warm{1.0f, 0.72f, 0.38f, 0.55f};
    m.Face(StreetMesh::kPool, Vector3(head.x, kKerbHeight + 0.02f, head.z), {0, 1, 0}, along, {2.6f, 2.6f}, glow, warm,
           warm);
  }
}

void Prop(StreetMesh& m, const Vector3& at, const Vector3& along, const Palette& pal, float h, float h2) {
  const float yaw = YawOf(along) + (h2 - 0.5f) * 20.0f;
  const Vector3 base = at + Vector3(0, kKerbHeight, 0);
  if (h < 0.22f) {
    // A wheelie bin with its lid.
    const Color bin = h2 < 0.5f ? Hex(0x3E7A4A) : Hex(0x4A5A6E);
    const Color c = pal.night ? Scaled(bin, 0.6f) : bin;
    m.Box(StreetMesh::kLit, base + Vector3(0, 0.42f, 0), {0.55f, 0.84f, 0.6f}, yaw, StreetAtlas::Uv(Tile::Metal), c, 0.55f);
    m.Box(StreetMesh::kShadow, base + Vector3(0, 0.45f, 0), {0.6f, 0.9f, 0.66f}, yaw, StreetAtlas::Uv(Tile::Metal), c);
    m.Box(StreetMesh::kLit, base + Vector3(0, 0.88f, 0), {0.6f, 0.06f, 0.66f}, yaw, StreetAtlas::Uv(Tile::White),
          Scaled(c, 0.7f));
  } else if (h < 0.42f) {
    // A stack of crates.
    const int n = 1 + static_cast<int>(h2 * 3.0f);
    for (int i = 0; i < n; ++i) {
      const Vector3 off = i == 1 ? along * 0.56f : Vector3(0);
      const float y = i == 2 ? 0.75f : 0.25f;
      m.Box(StreetMesh::kLit, base + off + Vector3(0, y, 0), {0.5f, 0.5f, 0.5f}, yaw + static_cast<float>(i) * 9.0f,
            StreetAtlas::Uv(Tile::Wood), pal.wood, 0.6f);
      m.Box(StreetMesh::kShadow, base + off + Vector3(0, y, 0), {0.5f, 0.5f, 0.5f}, yaw + static_cast<float>(i) * 9.0f,
            StreetAtlas::Uv(Tile::Wood), pal.wood);
    }
  } else if (h < 0.55f) {
    // A hydrant.
    const Color red = pal.night ? Hex(0x8A2A2A) : Hex(0xD9443A);
    m.Box(StreetMesh::kLit, base + Vector3(0, 0.25f, 0), {0.22f, 0.5f, 0.22f}, yaw, StreetAtlas::Uv(Tile::Metal), red, 0.6f);
    m.Box(StreetMesh::kLit, base + Vector3(0, 0.52f, 0), {0.28f, 0.08f, 0.28f}, yaw, StreetAtlas::Uv(Tile::White),
          Scaled(red, 0.8f));
    m.Box(StreetMesh::kLit, base + Vector3(0, 0.32f, 0), {0.36f, 0.08f, 0.1f}, yaw, StreetAtlas::Uv(Tile::White),
          Scaled(red, 0.9f));
  } else if (h < 0.72f) {
    // A planter with greens.
    m.Box(StreetMesh::kLit, base + Vector3(0, 0.22f, 0), {0.5f, 0.44f, 1.0f}, yaw, StreetAtlas::Uv(Tile::Wood),
          Scaled(pal.wood, 0.8f), 0.6f);
    m.Box(StreetMesh::kLit, base + Vector3(0, 0.54f, 0), {0.44f, 0.22f, 0.92f}, yaw, StreetAtlas::Uv(Tile::Leaves),
          pal.night ? Color{0.45f, 0.5f, 0.6f, 1} : Color{1, 1, 1, 1}, 0.7f);
  } else if (h < 0.84f) {
    // Two bollards.
    for (float d : {-0.45f, 0.45f})
      m.Box(StreetMesh::kLit, base + along * d + Vector3(0, 0.3f, 0), {0.14f, 0.6f, 0.14f}, yaw,
            StreetAtlas::Uv(Tile::Metal), Scaled(pal.metal, 0.8f), 0.6f);
  }
}

void Cable(StreetMesh& m, const Vector3& centre, const Vector3& across, float span, float height, float sag,
           const Color& colour, bool lanterns, int seed) {
  // Short level pieces stepping down to the middle and up again.
  constexpr int kPieces = 8;
  const float yaw = YawOf(across);
  static constexpr std::array<Color, 4> lantern = {Color{1.0f, 0.36f, 0.62f, 1}, Color{0.3f, 0.9f, 1.0f, 1},
                                                   Color{1.0f, 0.76f, 0.32f, 1}, Color{0.62f, 1.0f, 0.4f, 1}};
  for (int i = 0; i < kPieces; ++i) {
    const float t = (static_cast<float>(i) + 0.5f) / kPieces * 2.0f - 1.0f;
    const Vector3 p = centre + across * (t * span * 0.5f) + Vector3(0, height - sag * (1.0f - t * t), 0);
    m.Box(StreetMesh::kLit, p, {0.03f, 0.03f, span / kPieces + 0.02f}, yaw, StreetAtlas::Uv(Tile::White), colour);
    if (lanterns && i % 2 == 1)
      m.Box(StreetMesh::kGlow, p - Vector3(0, 0.28f, 0), {0.28f, 0.34f, 0.28f}, yaw + 45.0f, StreetAtlas::Uv(Tile::White),
            lantern[static_cast<size_t>(i / 2 + seed) % lantern.size()]);
  }
}

}  // namespace

// ---- building it all ----

namespace {

// The whole street into `m`; its lamps into `lamps`.
void Compose(StreetMesh& m, const std::string& name, int variant, StreetBuilder::Look look,
             const std::vector<Vector3>& points, float clear, std::vector<Vector3>& lamps) {
  using SB = StreetBuilder;
  if (points.size() < 2) return;
  const Path path(points);
  const Palette pal = PaletteFor(look);
  Road(m, path, pal, name, variant);

  // Fronts: lots of 4 to 8 units along each side, the last one taking what is left.
  const float length = path.length();
  for (float side : {-1.0f, 1.0f}) {
    float s = 0;
    int index = 0;
    float tallest = 0;
    while (s < length - 0.5f) {
      float w = (pal.market ? 3.5f : 4.0f) + 4.0f * Hash(name, index, (side > 0 ? 50 : 60) + variant);
      if (length - (s + w) < 2.5f) w = length - s;
      Vector3 p0, d0, p1, d1;
      path.At(s, p0, d0);
      path.At(s + w, p1, d1);
      Lot lot;
      lot.a = p0 + RightOf(d0) * (side * SB::kFrontLine);
      const Vector3 b = p1 + RightOf(d1) * (side * SB::kFrontLine);
      lot.along = glm::normalize(b - lot.a);
      lot.width = glm::length(b - lot.a);
      lot.out = RightOf(lot.along) * -side;
      lot.index = index;
      lot.side = side;
      const float before = tallest;
      tallest = 0;
      Building(m, lot, pal, name, variant, tallest, index == 0 ? 0.0f : before);
      s += w;
      ++index;
    }
  }

  // Lamps every 10 units (7.5 at night), sides taking turns; props between them.
  const float lampEvery = pal.night ? 7.5f : 10.0f;
  const int lampCount = std::max(1, static_cast<int>(std::floor(length / lampEvery)));
  const float kerbSide = SB::kRoadWidth * 0.5f + SB::kKerbWidth + 0.25f;
  for (int i = 0; i < lampCount; ++i) {
    const float s = (static_cast<float>(i) + 0.5f) * length / static_cast<float>(lampCount);
    const float side = (i + variant) % 2 ? 1.0f : -1.0f;
    Vector3 p, d;
    path.At(s, p, d);
    const Vector3 r = RightOf(d);
    if (clear > 0 && std::fabs(s - length * 0.5f) < clear) continue;
    if (pal.market && pal.night) {
      Cable(m, p, r, SB::kFrontLine * 2.0f, 4.8f, 0.35f, pal.cable, true, i + variant);
      lamps.push_back(p + Vector3(0, 4.2f, 0));
    } else {
      LampPost(m, p + r * (side * kerbSide) + Vector3(0, kKerbHeight, 0), d, r * -side, pal, lamps);
    }
  }
  for (float side : {-1.0f, 1.0f}) {
    const float propChance = pal.calm ? 0.45f : (pal.market ? 1.0f : 0.8f);
    for (float s = 1.2f; s < length - 0.8f; s += 2.2f + 1.6f * Hash(name, static_cast<int>(s * 10), 70 + variant)) {
      const float h = Hash(name, static_cast<int>(s * 10) + (side > 0 ? 500 : 0), 80 + variant);
      if (h > propChance) continue;
      if (clear > 0 && std::fabs(s - length * 0.5f) < clear) continue;
      Vector3 p, d;
      path.At(s, p, d);
      bool nearLamp = false;
      for (const Vector3& l : lamps) nearLamp = nearLamp || glm::length(Vector3(l.x - p.x, 0, l.z - p.z)) < 1.4f;
      if (nearLamp) continue;
      // By the kerb or against the front.
      const float x = Hash(name, static_cast<int>(s * 10), 90 + variant) < 0.5f ? kerbSide + 0.1f : SB::kFrontLine - 0.4f;
      Prop(m, p + RightOf(d) * (side * x), d, pal, h / propChance, Hash(name, static_cast<int>(s * 10), 95 + variant));
    }
  }
  // Cables across overhead between the fronts.
  if (!(pal.market && pal.night)) {
    const int cables = Hash(name, 1, 300 + variant) < 0.6f ? 1 : 2;
    for (int c = 0; c < cables; ++c) {
      Vector3 p, d;
      path.At(length * (0.25f + 0.5f * Hash(name, c, 310 + variant)), p, d);
      Cable(m, p, RightOf(d), SB::kFrontLine * 2.0f, pal.market ? 4.6f : 5.6f + 0.6f * static_cast<float>(c), 0.45f,
            pal.cable, pal.market, c);
    }
  }
}

}  // namespace

StreetBuilder::Result StreetBuilder::Build(const std::string& name, int variant, Look look,
                                           const std::vector<Vector3>& points, float clear) {
  Result out;
  StreetMesh m;
  Compose(m, name, variant, look, points, clear, out.lamps);
  out.mesh = m.Build(name + " Street", {StreetMesh::kLit, StreetMesh::kGlow, StreetMesh::kPool, StreetMesh::kLitPlain,
                                         StreetMesh::kGlowPlain});
  out.ground = m.Build(name + " Street Ground", {StreetMesh::kGround});
  out.shadow = m.Build(name + " Street Shadow", {StreetMesh::kShadow});
  return out;
}

MeshPtr StreetBuilder::Stage(const std::string& name, Look look, float roadZ) {
  std::vector<Vector3> path;
  constexpr float kHalf = 15.0f, kStep = 2.5f;
  for (float x = -kHalf; x <= kHalf + 1e-3f; x += kStep) path.push_back({x, 0.0f, roadZ});
  StreetMesh m;
  std::vector<Vector3> lamps;
  Compose(m, name, 0, look, path, 3.0f, lamps);
  return m.Build(name + " Stage", {StreetMesh::kLit, StreetMesh::kGlow, StreetMesh::kPool, StreetMesh::kLitPlain,
                                   StreetMesh::kGlowPlain, StreetMesh::kGround});
}
