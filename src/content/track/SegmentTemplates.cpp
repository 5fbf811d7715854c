#include "content/track/SegmentTemplates.h"

// Sections: the path (evenly spaced points of a straight or a sideways bend); the road's
// volume; registering.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "content/track/StreetAtlas.h"
#include "content/track/StreetBuilder.h"
#include "content/track/StreetDresser.h"
#include "platform/assets/Addressables.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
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

// ---- the road's volume ----

// One stretch of road from a to b: the road's volume (on its own layer: on the obstacle layer
// it would block every lane of the collectible line's test, which looks for obstacle volumes
// around points on the road). What shows is the street (StreetBuilder).
void RoadVolume(Transform* parent, const Vector3& a, const Vector3& b) {
  const Vector3 d = b - a;
  const float len = glm::length(d);
  const float yaw = std::atan2(d.x, d.z) * 180.0f / 3.14159265f;
  const float overlap = 0.25f;  // no gap where stretches meet at an angle
  GameObject* road = GameObject::Create("Road", parent);
  road->transform()->setLocalPosition((a + b) * 0.5f + Vector3(0, -0.15f, 0));
  road->transform()->setLocalEulerAngles({0.0f, yaw, 0.0f});
  road->transform()->setLocalScale({SegmentTemplates::kRoadWidth, 0.3f, len + overlap});
  road->setLayer(SegmentTemplates::kRoadLayer);
  road->AddComponent<BoxCollider>();
}

StreetBuilder::Look LookOf(SegmentTemplates::Look look) {
  switch (look) {
    case SegmentTemplates::Look::Market: return StreetBuilder::Look::Market;
    case SegmentTemplates::Look::Tutorial: return StreetBuilder::Look::Tutorial;
    case SegmentTemplates::Look::Night: return StreetBuilder::Look::Night;
    case SegmentTemplates::Look::NightMarket: return StreetBuilder::Look::NightMarket;
    case SegmentTemplates::Look::Alley: break;
  }
  return StreetBuilder::Look::Alley;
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

  // The road's volume follows the path stretch by stretch on a bend; a straight road's comes
  // in pieces of two stretches.
  GameObject* ground = GameObject::Create("Ground", root->transform());
  const size_t step = layout.sideShift == 0.0f ? 2 : 1;
  for (size_t i = 0; i + 1 < points.size(); i += step) {
    const size_t j = std::min(i + step, points.size() - 1);
    RoadVolume(ground->transform(), points[i].position, points[j].position);
  }

  // The street: one mesh, its look chosen as each copy is placed (StreetDresser); the
  // template shows the first look.
  std::vector<Vector3> line;
  for (const PathPoint& p : points) line.push_back(p.position);
  auto looks = std::make_shared<StreetLooks>(layout.name, LookOf(layout.look), std::move(line));
  GameObject* street = StreetDresser::MakeHolder(root->transform(), looks->Get(0, false));
  auto* dresser = root->AddComponent<StreetDresser>();
  dresser->looks = std::move(looks);
  dresser->street = street->transform();

  Addressables::RegisterTemplate(layout.name, root);
}
