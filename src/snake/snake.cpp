/*
 * Start lays down the starting path, and Update slides the body along it. Update measures the
 * head's distance from the newest crumb, shifts the list once that reaches the spacing, then
 * interpolates. Segment i travels from crumbs[i + 1] to crumbs[i], so crumbs and segments must
 * keep the same order.
 */
#include "snake/snake.h"

#include <cmath>

#include <glm/geometric.hpp>

using namespace engine;

namespace {
bool NonZero(const Vector3& v) { return v.x != 0.0f || v.y != 0.0f || v.z != 0.0f; }
}  // namespace

void snake::Start() {
  std::vector<Vector3>& crumbs = *breadcrumbs;
  crumbs.clear();
  Transform* h = head.get();
  crumbs.push_back(h ? h->position() : transform()->position());
  // An empty segment repeats the crumb before it, so the indices still line up.
  for (const Handle<Transform>& s : segments) crumbs.push_back(s.get() ? s->position() : crumbs.back());
}

void snake::Update() {
  Transform* h = head.get();
  std::vector<Vector3>& crumbs = *breadcrumbs;
  if (!h || crumbs.size() < 2 || !(segmentSpacing > 0.0f)) return;
  const Vector3 headPos = h->position();
  float dist = glm::distance(headPos, crumbs[0]);
  if (dist >= segmentSpacing) {
    // Shift every crumb back by one and drop the oldest (no allocation).
    for (size_t i = crumbs.size() - 1; i > 0; --i) crumbs[i] = crumbs[i - 1];
    crumbs[0] = headPos;
    dist = std::fmod(dist, segmentSpacing);
  }
  if (dist == 0.0f) return;
  // With a spacing of 0.5 and the head 0.2 from the newest crumb, t is 0.4: segment 0 sits 40% of
  // the way from crumbs[1] to crumbs[0].
  const float t = dist / segmentSpacing;
  for (size_t i = 0; i < segments.size() && i + 1 < crumbs.size(); ++i) {
    Transform* seg = segments[i].get();
    if (!seg) continue;
    const Vector3& from = crumbs[i + 1];
    const Vector3& to = crumbs[i];
    seg->setPosition(math::Lerp(from, to, t));
    const Vector3 along = to - from;
    const Vector3 ahead = i == 0 ? headPos - crumbs[0] : crumbs[i - 1] - crumbs[i];
    // Repeated crumbs make a stretch of zero length, which has no direction to look along.
    if (NonZero(along) && NonZero(ahead))
      seg->setRotation(math::Slerp(math::LookRotation(along), math::LookRotation(ahead), t));
  }
}
