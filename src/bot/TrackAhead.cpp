#include "bot/TrackAhead.h"

// Sections: placing a point on a segment's path; volumes; reading the track; surveying one
// segment.

#include <algorithm>
#include <cmath>

#include "character/Consumable.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/render/Bounds.h"
#include "track/Coin.h"
#include "track/Obstacle.h"
#include "track/TrackManager.h"
#include "track/TrackSegment.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

constexpr int kObstacleLayer = 9;

// ---- placing a point on a segment's path ----

// The path's points in world space (reused buffer).
void PathPoints(const TrackSegment& segment, std::vector<Vector3>& out) {
  // Cleared before the parent is checked, so a segment without a path leaves an empty list and not
  // the points of an earlier one. Locate then refuses everything on that segment.
  out.clear();
  const Transform* parent = segment.pathParent.get();
  if (!parent) return;
  for (int i = 0; i < parent->childCount(); ++i) out.push_back(parent->GetChild(i)->position());
}

// Where a world point lies on the path: distance along it, sideways (right of the centre
// line as the player sees it) and height, with the path's axes there.
struct Place {
  float along = 0, lateral = 0, height = 0;
  Vector3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
};

// Finds the closest point on the straight lines between path points, then asks the segment for the
// exact position and axes there. It returns false with fewer than two points, before touching
// `out`, and callers rely on that to keep an earlier result.
bool Locate(const TrackSegment& segment, const std::vector<Vector3>& points, const Vector3& world, Place& out) {
  const size_t n = points.size();
  if (n < 2) return false;
  float best = 1e30f, bestT = 0;
  for (size_t i = 0; i + 1 < n; ++i) {
    const Vector3 a = points[i], ab = points[i + 1] - a;
    const float len2 = glm::dot(ab, ab);
    // The clamp keeps the closest point on this span, and two coinciding points give 0 instead of
    // a division by zero.
    const float u = len2 > 0 ? std::clamp(glm::dot(world - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    const Vector3 c = a + ab * u;
    const float d2 = glm::dot(world - c, world - c);
    if (d2 < best) {
      best = d2;
      // Every span counts as an equal share of the path, whatever its length. With 5 points,
      // halfway along the third span is (2 + 0.5) / 4 = 0.625.
      bestT = (static_cast<float>(i) + u) / static_cast<float>(n - 1);
    }
  }
  Vector3 p(0.0f);
  Quaternion r = engine::math::Identity();
  segment.GetPointAt(bestT, p, r);
  out.right = r * engine::math::Right();
  out.up = r * engine::math::Up();
  out.forward = r * engine::math::Forward();
  const Vector3 rel = world - p;
  // The clamped fraction alone cannot express a point beyond either end, so what remains along the
  // forward axis is added. A centre 1.5 units before the start has fraction 0 and gets -1.5;
  // ReadSegment tests for that negative value.
  out.along = bestT * segment.worldLength() + glm::dot(rel, out.forward);
  out.lateral = glm::dot(rel, out.right);
  out.height = glm::dot(rel, out.up);
  return true;
}

// ---- volumes ----

// A volume's centre in world space and its three half-axes (scaled).
void Volume(const engine::Collider& c, Vector3& centre, Vector3 axes[3]) {
  const Transform* t = c.transform();
  // A box keeps its own turned axes, which gives a tight size along the path. Any other collider
  // falls back to its world-aligned bounds, which can come out larger on a turned piece of track.
  if (auto* box = dynamic_cast<const engine::BoxCollider*>(&c)) {
    centre = t->TransformPoint(box->center());
    const Vector3 h = box->size() * 0.5f;
    axes[0] = t->TransformVector({h.x, 0, 0});
    axes[1] = t->TransformVector({0, h.y, 0});
    axes[2] = t->TransformVector({0, 0, h.z});
    return;
  }
  const engine::Bounds b = c.bounds();
  centre = b.center;
  axes[0] = {b.extents.x, 0, 0};
  axes[1] = {0, b.extents.y, 0};
  axes[2] = {0, 0, b.extents.z};
}

// Half the volume's size along `dir` (a unit vector).
float HalfAlong(const Vector3 axes[3], const Vector3& dir) {
  // Absolute values make the sign of an axis irrelevant, so mirrored volumes measure the same.
  // Half-axes of 0.5 and 0.2 turned 45 degrees to `dir` give (0.5 + 0.2) * 0.707, about 0.49.
  return std::fabs(glm::dot(axes[0], dir)) + std::fabs(glm::dot(axes[1], dir)) + std::fabs(glm::dot(axes[2], dir));
}

// The first volume on the object, or null.
const engine::Collider* VolumeOf(const GameObject* obj) { return obj->GetComponent<engine::Collider>(); }

}  // namespace

// ---- reading the track ----

TrackAhead::TrackAhead() {
  // Room for several segments' worth, so reading never grows them in a run.
  m_Hazards.reserve(64);
  m_Pickups.reserve(256);
  m_Seen.reserve(64);
  m_SeenNext.reserve(64);
  m_Points.reserve(64);
  m_PreviousPoints.reserve(64);
  m_Colliders.reserve(256);
}

int TrackAhead::LaneOf(float x, float laneOffset) {
  if (laneOffset <= 0) return 1;
  // Rounds to the nearest lane centre, then clamps whatever lies outside the track. With a lane
  // offset of 1.5, x = 0.8 gives 0.53, rounds to 1 and becomes lane 2, while x = -4 ends in lane
  // 0.
  return std::clamp(static_cast<int>(std::lround(x / laneOffset)) + 1, 0, 2);
}

void TrackAhead::Read(const TrackManager& track, float reach) {
  ++m_Reads;
  m_Hazards.clear();
  m_Pickups.clear();
  m_SeenNext.clear();
  const float here = track.worldDistance();
  float start = here - track.currentSegmentDistance();
  const float dt = engine::Time::deltaTime();
  const TrackSegment* previous = nullptr;
  float previousStart = 0;
  m_PreviousPoints.clear();
  for (const auto& h : track.segments()) {
    const TrackSegment* seg = h.get();
    if (!seg) continue;
    if (start - here >= reach) break;
    ReadSegment(*seg, start, previous, previousStart, dt);
    previous = seg;
    previousStart = start;
    m_PreviousPoints.swap(m_Points);
    start += seg->worldLength();
  }
  m_Seen.swap(m_SeenNext);
  std::sort(m_Pickups.begin(), m_Pickups.end(), [](const Pickup& a, const Pickup& b) { return a.s < b.s; });
}

void TrackAhead::ReadSegment(const TrackSegment& segment, float start, const TrackSegment* previous,
                             float previousStart, float dt) {
  PathPoints(segment, m_Points);
  Place place;

  if (const Transform* root = segment.objectRoot.get()) {
    m_Colliders.clear();  // the query appends
    root->gameObject()->GetComponentsInChildren<engine::Collider>(m_Colliders);
    for (engine::Collider* c : m_Colliders) {
      const GameObject* obj = c->gameObject();
      if (obj->layer() != kObstacleLayer || !c->isActiveAndEnabled()) continue;
      Vector3 centre(0.0f), axes[3];
      Volume(*c, centre, axes);
      if (!Locate(segment, m_Points, centre, place)) continue;
      // A barrel that has rolled off the start of its segment is over the one before: it is
      // placed on that path (which may bend where its own would have gone straight on).
      float placeStart = start;
      if (place.along < 0 && previous && Locate(*previous, m_PreviousPoints, centre, place)) placeStart = previousStart;
      Hazard hz;
      hz.id = c->id();
      const Obstacle* ob = obj->GetComponentInParent<Obstacle>();
      hz.kind = ob ? ob->className() : std::string_view(obj->name());
      hz.sweeps = hz.kind == "PatrollingObstacle";
      hz.s = placeStart + place.along;
      hz.halfDepth = HalfAlong(axes, place.forward);
      hz.x = place.lateral;
      hz.halfWidth = HalfAlong(axes, place.right);
      const float halfHeight = HalfAlong(axes, place.up);
      hz.bottom = place.height - halfHeight;
      hz.top = place.height + halfHeight;
      // Movement since the last read; a paused frame keeps what was seen before.
      float vs = 0, vx = 0;
      for (const Seen& old : m_Seen)
        if (old.id == hz.id) {
          if (dt > 0 && old.read + 1 == m_Reads) {
            vs = (hz.s - old.s) / dt;
            vx = (hz.x - old.x) / dt;
          }
          break;
        }
      hz.vs = vs;
      hz.vx = vx;
      m_Hazards.push_back(hz);
      m_SeenNext.push_back({hz.id, hz.s, hz.x, m_Reads});
    }
  }

  auto addPickup = [&](const GameObject* obj, PickupKind kind, const Consumable* powerup) {
    const engine::Collider* c = VolumeOf(obj);
    if (!c || !c->isActiveAndEnabled()) return;
    Vector3 centre(0.0f), axes[3];
    Volume(*c, centre, axes);
    if (!Locate(segment, m_Points, centre, place)) return;
    Pickup p;
    p.id = obj->id();
    p.kind = kind;
    p.powerup = powerup;
    p.s = start + place.along;
    p.halfDepth = HalfAlong(axes, place.forward);
    p.x = place.lateral;
    p.halfWidth = HalfAlong(axes, place.right);
    const float halfHeight = HalfAlong(axes, place.up);
    p.bottom = place.height - halfHeight;
    p.top = place.height + halfHeight;
    m_Pickups.push_back(p);
  };
  if (const Transform* fishbones = segment.collectibleTransform.get())
    for (int i = 0; i < fishbones->childCount(); ++i) {
      const GameObject* obj = fishbones->GetChild(i)->gameObject();
      const Coin* coin = obj->GetComponent<Coin>();
      if (coin && obj->activeInHierarchy())
        addPickup(obj, coin->isPremium ? PickupKind::Premium : PickupKind::Fishbone, nullptr);
    }
  const Transform* own = segment.transform();
  for (int i = 0; i < own->childCount(); ++i) {
    const GameObject* obj = own->GetChild(i)->gameObject();
    if (!obj->activeInHierarchy()) continue;
    if (const Coin* coin = obj->GetComponent<Coin>())
      addPickup(obj, coin->isPremium ? PickupKind::Premium : PickupKind::Fishbone, nullptr);
    else if (const Consumable* powerup = obj->GetComponent<Consumable>())
      addPickup(obj, PickupKind::Powerup, powerup);
  }
}

// ---- surveying one segment ----

void TrackAhead::Survey(const TrackSegment& segment, float laneOffset, std::vector<Item>& obstacles,
                        std::vector<Item>& pickups) {
  obstacles.clear();
  pickups.clear();
  // A local list, so a survey does not disturb the buffers a read uses.
  std::vector<Vector3> points;
  PathPoints(segment, points);
  Place place;
  auto item = [&](const GameObject* obj, std::string kind, std::vector<Item>& out) {
    // Places the object's origin, so no collider is needed and sizes play no part.
    if (!Locate(segment, points, obj->transform()->position(), place)) return;
    out.push_back({std::move(kind), LaneOf(place.lateral, laneOffset), place.along});
  };
  if (const Transform* root = segment.objectRoot.get()) {
    std::vector<Obstacle*> found;
    // Gives one item per Obstacle component, where a read gives one hazard per volume.
    root->gameObject()->GetComponentsInChildren<Obstacle>(found);
    for (const Obstacle* o : found) item(o->gameObject(), std::string(o->className()), obstacles);
  }
  if (const Transform* fishbones = segment.collectibleTransform.get())
    for (int i = 0; i < fishbones->childCount(); ++i) {
      const GameObject* obj = fishbones->GetChild(i)->gameObject();
      if (const Coin* coin = obj->GetComponent<Coin>(); coin && obj->activeInHierarchy())
        item(obj, coin->isPremium ? "premium" : "fishbone", pickups);
    }
  const Transform* own = segment.transform();
  for (int i = 0; i < own->childCount(); ++i) {
    const GameObject* obj = own->GetChild(i)->gameObject();
    if (!obj->activeInHierarchy()) continue;
    if (const Coin* coin = obj->GetComponent<Coin>())
      item(obj, coin->isPremium ? "premium" : "fishbone", pickups);
    else if (const Consumable* powerup = obj->GetComponent<Consumable>())
      item(obj, powerup->GetConsumableName(), pickups);
  }
  std::sort(pickups.begin(), pickups.end(), [](const Item& a, const Item& b) { return a.distance < b.distance; });
  std::sort(obstacles.begin(), obstacles.end(), [](const Item& a, const Item& b) { return a.distance < b.distance; });
}
