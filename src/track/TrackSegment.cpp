#include "track/TrackSegment.h"

#include <cmath>

#include "platform/app/Debug.h"
#include "platform/assets/Addressables.h"
#include "platform/core/GameObject.h"
#include "track/Coin.h"

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

void TrackSegment::OnEnable() {
  // A segment is enabled once, as the loader instantiates it; the roots are made only then.
  if (objectRoot) return;
  UpdateWorldLength();
  // Both roots start at the segment's own placement, so whatever hangs under them keeps the
  // world placement it is attached with.
  engine::GameObject* root = engine::GameObject::Create("ObjectRoot", transform());
  objectRoot = root->transform();
  engine::GameObject* coll = engine::GameObject::Create("Collectibles", root->transform());
  collectibleTransform = coll->transform();
}

void TrackSegment::UpdateWorldLength() {
  m_WorldLength = 0.0f;
  const Transform* parent = pathParent.get();
  if (!parent) return;
  for (int i = 1; i < parent->childCount(); ++i)
    m_WorldLength += glm::length(parent->GetChild(i)->position() - parent->GetChild(i - 1)->position());
}

void TrackSegment::PointPlacement(const Transform* point, Vector3& pos, Quaternion& rot) {
  pos = point->position();
  const engine::Matrix4x4& m = point->localToWorldMatrix();
  if (glm::determinant(glm::mat3(m)) >= 0.0f) {
    rot = point->rotation();
    return;
  }
  // Under a mirrored segment the world rotation alone would not follow the mirrored path
  // (a mirrored bend would end facing the unmirrored way); the mirrored frame's forward and
  // up axes give the proper rotation that does, with its right axis pointing right.
  Vector3 forward = glm::normalize(Vector3(m * engine::Vector4(0, 0, 1, 0)));
  Vector3 up = glm::normalize(Vector3(m * engine::Vector4(0, 1, 0, 0)));
  rot = engine::math::LookRotation(forward, up);
}

bool TrackSegment::GetPointAt(float t, Vector3& pos, Quaternion& rot) const {
  const Transform* parent = pathParent.get();
  const int n = parent ? parent->childCount() : 0;
  if (n == 0) {
    if (!m_ReportedNoPath) {
      m_ReportedNoPath = true;
      engine::Debug::LogError("Track segment " + name() + " has no path points to sample.", this);
    }
    return false;
  }
  t = engine::math::Clamp01(t);
  const float s = t * static_cast<float>(n - 1);
  const int i = static_cast<int>(std::floor(s));
  if (i >= n - 1) {
    PointPlacement(parent->GetChild(n - 1), pos, rot);
    return true;
  }
  const float f = s - static_cast<float>(i);
  Vector3 p0, p1;
  Quaternion q0, q1;
  PointPlacement(parent->GetChild(i), p0, q0);
  PointPlacement(parent->GetChild(i + 1), p1, q1);
  pos = p0 + (p1 - p0) * f;
  // Normalised linear interpolation, taken the short way round (q and -q are one rotation).
  if (glm::dot(q0, q1) < 0.0f) q1 = -q1;
  rot = glm::normalize(Quaternion(q0.w + (q1.w - q0.w) * f, q0.x + (q1.x - q0.x) * f,
                                  q0.y + (q1.y - q0.y) * f, q0.z + (q1.z - q0.z) * f));
  return true;
}

bool TrackSegment::GetPointAtInWorldUnit(float wt, Vector3& pos, Quaternion& rot) const {
  return GetPointAt(m_WorldLength > 0.0f ? wt / m_WorldLength : 0.0f, pos, rot);
}

void TrackSegment::Cleanup() {
  // Everything under "Collectibles" is a pooled fishbone. Without a pool (no run was set up)
  // they simply go with the segment.
  Pooler* pool = Coin::coinPool();
  if (Transform* coll = collectibleTransform.get(); coll && pool) {
    while (coll->childCount() > 0) pool->Free(coll->GetChild(0)->gameObject());
  }
  engine::Addressables::ReleaseInstance(gameObject());
}
