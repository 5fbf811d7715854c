#include "track/Obstacle.h"

#include "platform/animation/Animation.h"
#include "platform/app/Debug.h"
#include "platform/assets/Addressables.h"
#include "platform/audio/AudioSource.h"
#include "track/PendingInstance.h"
#include "track/TrackManager.h"

void Obstacle::Impacted() {
  if (auto* player = GetComponentInChildren<engine::Animation>()) player->Play();
  auto* source = GetComponent<engine::AudioSource>();
  if (source && impactedSound) {
    source->Stop();
    source->loop = false;
    source->clip = impactedSound;
    source->Play();
  }
}

engine::Task Obstacle::PlaceInstance(engine::Handle<TrackSegment> segment, float t, Placed* out) {
  out->status = Placed::Status::NotLoaded;
  out->instance = nullptr;
  engine::Vector3 pos(0.0f);
  engine::Quaternion rot = engine::math::Identity();
  if (TrackSegment* seg = segment.get(); !seg || !seg->GetPointAt(t, pos, rot)) {
    out->status = seg ? Placed::Status::NoPath : Placed::Status::SegmentGone;
    co_return;
  }
  // The template's own name is its key in the catalog. Copied: the template may go while
  // the request waits.
  const std::string key = gameObject()->name();
  auto op = engine::Addressables::InstantiateAsync(key, pos, rot);
  PendingInstance pending(op);
  co_await op;
  pending.Take();
  engine::GameObject* obj = op.result();
  if (!obj) {
    if (op.status() == engine::AsyncStatus::Succeeded) {
      out->status = Placed::Status::Destroyed;
    } else {
      engine::Debug::LogWarning("Unable to load obstacle " + key + ".");
    }
    co_return;
  }
  if (obj->isMarkedForDestroy()) {
    out->status = Placed::Status::Destroyed;
    co_return;
  }
  TrackSegment* seg = segment.get();
  engine::Transform* root = seg ? seg->objectRoot.get() : nullptr;
  if (!root) {
    engine::Addressables::ReleaseInstance(obj);
    out->status = Placed::Status::SegmentGone;
    co_return;
  }
  // Where the slot is now (a path gone meanwhile leaves the requested placement).
  seg->GetPointAt(t, pos, rot);
  obj->transform()->SetPositionAndRotation(pos, rot);
  obj->transform()->SetParent(root, true);
  out->status = Placed::Status::Placed;
  out->instance = obj;
}

float Obstacle::LaneOffsetOf(const TrackSegment* segment) {
  const TrackManager* manager = segment ? segment->manager.get() : nullptr;
  return manager ? manager->laneOffset : 1.0f;
}
