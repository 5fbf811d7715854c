#include "content/track/SegmentTemplates.h"

// Sections: the path (evenly spaced points of a straight or a sideways bend); the road and
// its sides; registering.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "content/shapes/PrimitiveMeshes.h"
#include "content/shapes/ShapeBuilder.h"
#include "platform/assets/Addressables.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "track/TrackSegment.h"

using namespace engine;

namespace {

struct PathPoint {
  Vector3 position;
  float yaw;  // degrees about up
};

// ---- the path ----

// A bend's heading follows theta(s) = peak * sin(pi * s / L): it leaves and arrives straight
// and shifts the road by `shift` sideways. The points sit at equal arc-length steps, found by
// integrating the heading in fine steps.
std::vector<PathPoint> MakePath(float length, float shift) {
  const int stretches = std::max(1, static_cast<int>(std::lround(length / SegmentTemplates::kPointSpacing)));
  std::vector<PathPoint> points;
  if (shift == 0.0f) {
    for (int i = 0; i <= stretches; ++i)
      points.push_back({{0.0f, 0.0f, length * static_cast<float>(i) / static_cast<float>(stretches)}, 0.0f});
    return points;
  }
  // The shift of a peak heading p is the integral of sin(p sin(pi s / L)); solve for p by
  // bisection on the same integration the points use.
  // Whole steps per stretch, so every point falls on a step.
  const int kSteps = stretches * 500;
  auto integrate = [&](float peak, std::vector<PathPoint>* out) {
    double x = 0, z = 0;
    const double ds = static_cast<double>(length) / kSteps;
    int next = 0;
    for (int k = 0; k <= kSteps; ++k) {
      const double s = ds * k;
      const double theta = peak * std::sin(3.141592653589793 * s / length);
      if (out && k * stretches >= next * kSteps) {
        out->push_back({{static_cast<float>(x), 0.0f, static_cast<float>(z)}, static_cast<float>(theta * 180.0 / 3.141592653589793)});
        ++next;
      }
      if (k < kSteps) {
        // Midpoint rule for the step to s + ds.
        const double mid = peak * std::sin(3.141592653589793 * (s + ds * 0.5) / length);
        x += std::sin(mid) * ds;
        z += std::cos(mid) * ds;
      }
    }
    return x;
  };
  float lo = 0.0f, hi = 1.2f;
  const float target = std::fabs(shift);
  for (int i = 0; i < 40; ++i) {
    const float mid = 0.5f * (lo + hi);
    (integrate(mid, nullptr) < target ? lo : hi) = mid;
  }
  integrate(std::copysign(0.5f * (lo + hi), shift), &points);
  return points;
}

// A small fixed hash, so the sides look varied but every build is the same (content never
// draws from the run's random generator).
float Hash01(const std::string& name, int i) {
  uint32_t h = 2166136261u;
  for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  h = (h ^ static_cast<uint32_t>(i)) * 16777619u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xFFFFu) / 65535.0f;
}

// ---- the road and its sides ----

struct Palette {
  Color road, kerb, line, sideA, sideB, accent;
};

Palette PaletteFor(SegmentTemplates::Look look) {
  switch (look) {
    case SegmentTemplates::Look::Market:
      return {{0.36f, 0.33f, 0.31f}, {0.72f, 0.66f, 0.58f}, {0.95f, 0.9f, 0.75f},
              {0.86f, 0.62f, 0.42f}, {0.72f, 0.78f, 0.62f}, {0.85f, 0.25f, 0.2f}};
    case SegmentTemplates::Look::Night:
      return {{0.13f, 0.14f, 0.18f}, {0.2f, 0.21f, 0.25f}, {0.95f, 0.82f, 0.38f},
              {0.16f, 0.19f, 0.32f}, {0.27f, 0.19f, 0.31f}, {1.0f, 0.8f, 0.42f}};
    case SegmentTemplates::Look::NightMarket:
      return {{0.15f, 0.13f, 0.17f}, {0.24f, 0.21f, 0.26f}, {0.98f, 0.5f, 0.75f},
              {0.33f, 0.17f, 0.24f}, {0.15f, 0.26f, 0.3f}, {1.0f, 0.32f, 0.62f}};
    case SegmentTemplates::Look::Tutorial:
      return {{0.38f, 0.4f, 0.44f}, {0.78f, 0.8f, 0.82f}, {1.0f, 1.0f, 1.0f},
              {0.62f, 0.72f, 0.86f}, {0.7f, 0.82f, 0.7f}, {0.98f, 0.8f, 0.2f}};
    case SegmentTemplates::Look::Alley:
    default:
      return {{0.3f, 0.31f, 0.33f}, {0.6f, 0.6f, 0.58f}, {0.92f, 0.92f, 0.88f},
              {0.62f, 0.36f, 0.3f}, {0.5f, 0.46f, 0.42f}, {0.3f, 0.55f, 0.75f}};
  }
}

// One stretch of road from a to b: road (with its volume), lane lines, kerbs, and the sides.
void BuildStretch(Transform* parent, const SegmentTemplates::Layout& layout, const Palette& pal, int index,
                  const Vector3& a, const Vector3& b) {
  const Vector3 d = b - a;
  const float len = glm::length(d);
  const float yaw = std::atan2(d.x, d.z) * 180.0f / 3.14159265f;
  const Vector3 mid = (a + b) * 0.5f;
  const Vector3 right = math::Euler(0.0f, yaw, 0.0f) * math::Right();
  const auto cube = PrimitiveMeshes::Cube();
  const float w = SegmentTemplates::kRoadWidth;
  const float overlap = 0.25f;  // hides the seams where stretches meet at an angle

  // The road's volume is on its own layer: on the obstacle layer it would block every lane
  // of the collectible line's test, which looks for obstacle volumes around points on the
  // road.
  GameObject* road = ShapeBuilder::Part(parent, "Road", cube, ShapeBuilder::Lit(pal.road), mid + Vector3(0, -0.15f, 0),
                                        {w, 0.3f, len + overlap}, {0.0f, yaw, 0.0f});
  road->setLayer(SegmentTemplates::kRoadLayer);
  road->AddComponent<BoxCollider>();
  for (float x : {-0.5f, 0.5f})
    ShapeBuilder::Part(parent, "LaneLine", cube, ShapeBuilder::Unlit(pal.line), mid + right * x + Vector3(0, 0.005f, 0),
                       {0.05f, 0.01f, len * 0.6f}, {0.0f, yaw, 0.0f});
  for (float side : {-1.0f, 1.0f}) {
    ShapeBuilder::Part(parent, "Kerb", cube, ShapeBuilder::Lit(pal.kerb), mid + right * (side * (w * 0.5f + 0.5f)) + Vector3(0, 0.05f, 0),
                       {1.0f, 0.2f, len + overlap}, {0.0f, yaw, 0.0f});
    // A building (or a stall) per stretch and side, its height from the fixed hash.
    const float h = Hash01(layout.name, index * 2 + (side > 0 ? 1 : 0));
    const bool market = layout.look == SegmentTemplates::Look::Market || layout.look == SegmentTemplates::Look::NightMarket;
    const bool night = layout.look == SegmentTemplates::Look::Night || layout.look == SegmentTemplates::Look::NightMarket;
    const float height = market ? 1.6f + h * 0.6f : 2.5f + h * 4.0f;
    const float depth = market ? 1.6f : 3.0f;
    const Color& wall = (index + (side > 0 ? 1 : 0)) % 2 ? pal.sideA : pal.sideB;
    const Vector3 base = mid + right * (side * (w * 0.5f + 1.0f + depth * 0.5f + 0.2f));
    ShapeBuilder::Part(parent, market ? "Stall" : "Building", cube, ShapeBuilder::Lit(wall), base + Vector3(0, height * 0.5f, 0),
                       {depth, height, len * 0.9f}, {0.0f, yaw, 0.0f});
    if (market) {
      // A striped awning leaning over the kerb.
      ShapeBuilder::Part(parent, "Awning", cube, ShapeBuilder::Lit(h > 0.5f ? pal.accent : pal.line),
                         base - right * (side * depth * 0.55f) + Vector3(0, height + 0.1f, 0), {1.4f, 0.06f, len * 0.85f},
                         {0.0f, yaw, side * -18.0f});
    } else if (h > (night ? 0.0f : 0.35f)) {
      // A lit window row facing the road.
      ShapeBuilder::Part(parent, "Windows", cube, ShapeBuilder::Unlit(pal.accent),
                         base - right * (side * (depth * 0.5f + 0.01f)) + Vector3(0, height * 0.65f, 0), {0.02f, 0.5f, len * 0.6f},
                         {0.0f, yaw, 0.0f});
    }
  }
}

}  // namespace

// ---- registering ----

void SegmentTemplates::Register(const Layout& layout) {
  GameObject* root = GameObject::CreateTemplate(layout.name);
  auto* segment = root->AddComponent<TrackSegment>();
  const std::vector<PathPoint> points = MakePath(layout.length, layout.sideShift);

  GameObject* path = GameObject::Create("Path", root->transform());
  for (size_t i = 0; i < points.size(); ++i) {
    GameObject* p = GameObject::Create("Point" + std::to_string(i), path->transform());
    p->transform()->setLocalPosition(points[i].position);
    p->transform()->setLocalRotation(math::Euler(0.0f, points[i].yaw, 0.0f));
  }
  segment->pathParent = path->transform();
  segment->obstaclePositions = layout.slots;
  for (const auto& o : layout.obstacles) segment->possibleObstacles.emplace_back(o);

  // The road follows the path stretch by stretch on a bend; a straight road is built in
  // pieces of two stretches (fewer objects for the same look).
  GameObject* ground = GameObject::Create("Ground", root->transform());
  const Palette pal = PaletteFor(layout.look);
  const size_t step = layout.sideShift == 0.0f ? 2 : 1;
  int piece = 0;
  for (size_t i = 0; i + 1 < points.size(); i += step, ++piece) {
    const size_t j = std::min(i + step, points.size() - 1);
    BuildStretch(ground->transform(), layout, pal, piece, points[i].position, points[j].position);
  }

  Addressables::RegisterTemplate(layout.name, root);
}
