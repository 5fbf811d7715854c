#include "track/TrackSpawner.h"

// Sections: the run's steps; segment spawning; obstacle and collectible spawning; the
// collectible line's lanes.

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/app/Debug.h"
#include "platform/app/Random.h"
#include "platform/assets/Addressables.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "track/Coin.h"
#include "track/Obstacle.h"
#include "track/PendingInstance.h"
#include "track/PowerupCatalog.h"
#include "track/ThemeData.h"
#include "track/TrackManager.h"
#include "track/TrackSegment.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

// ---- the run's steps ----

TrackManager* TrackSpawner::manager() const { return gameObject()->GetComponent<TrackManager>(); }

void TrackSpawner::StartFreshRun(bool isTutorial) {
  m_State->m_FailedTemplates.clear();
  m_State->m_BuildFailed = false;
  m_State->m_SafeSegementLeft = isTutorial ? 0 : k_StartingSafeSegments;
}

void TrackSpawner::TopUp() {
  const TrackManager* track = manager();
  if (!track) return;
  const int32_t desired = track->isTutorial() ? k_TutorialSegmentCount : k_DesiredSegmentCount;
  while (!m_State->m_BuildFailed && m_State->_spawnedSegments < desired) {
    StartCoroutine(SpawnNewSegment());
    ++m_State->_spawnedSegments;
  }
}

void TrackSpawner::SegmentPassed() { --m_State->_spawnedSegments; }

void TrackSpawner::End() { m_State->_spawnedSegments = 0; }

void TrackSpawner::PowerupSpawnUpdate() {
  const float dt = engine::Time::deltaTime();
  m_State->m_TimeSincePowerup += dt;
  m_State->m_TimeSinceLastPremium += dt;
}

TrackSpawner::CarryOver TrackSpawner::carryOver() const {
  return {m_State->m_TimeSincePowerup, m_State->m_TimeSinceLastPremium, m_State->m_PreviousSegment};
}

void TrackSpawner::setCarryOver(const CarryOver& c) {
  m_State->m_TimeSincePowerup = c.timeSincePowerup;
  m_State->m_TimeSinceLastPremium = c.timeSinceLastPremium;
  m_State->m_PreviousSegment = c.previousSegment;
}

// ---- segment spawning ----

engine::Task TrackSpawner::SpawnNewSegment() {
  // The request was counted when this task was started; a request that ends without a
  // segment gives its count back, so the next frame's top-up asks again.
  TrackManager* track = manager();
  ThemeData* theme = track ? track->currentTheme() : nullptr;
  if (!theme || theme->zones.empty()) {
    --m_State->_spawnedSegments;
    co_return;
  }

  // Zones change when a segment is requested, so a change shows at the far end of the track.
  if (!track->isTutorial() &&
      static_cast<float>(theme->zones[static_cast<size_t>(track->currentZone())].length) <
          track->currentZoneDistance())
    track->ChangeZone();

  // The template: a random one of the zone, never the same index twice in a row (so the road
  // varies), and never one that has already failed to load in this run.
  const int32_t zone = track->currentZone();
  const auto& list = theme->zones[static_cast<size_t>(zone)].prefabList;
  const auto count = static_cast<int32_t>(list.size());
  int32_t i = -1;
  if (count > 0) {
    i = engine::Random::Range(0, count);
    if (i == m_State->m_PreviousSegment) i = (i + 1) % count;
    for (int32_t tried = 0; tried < count && KnownToFail(list[static_cast<size_t>(i)]); ++tried) i = (i + 1) % count;
    if (KnownToFail(list[static_cast<size_t>(i)])) i = -1;
  }
  if (i < 0) {
    --m_State->_spawnedSegments;
    GiveUpBuilding(count == 0 ? "Zone " + std::to_string(zone) + " of theme " + theme->themeName +
                                    " has no segments; the run cannot go on."
                              : "No segment of zone " + std::to_string(zone) + " of theme " +
                                    theme->themeName + " can be loaded; the run cannot go on.");
    co_return;
  }
  m_State->m_PreviousSegment = i;
  const engine::AssetReference reference = list[static_cast<size_t>(i)];

  // Made off screen; it is moved into place once it has loaded.
  auto op = engine::Addressables::InstantiateAsync(reference, _offScreenSpawnPos, engine::math::Identity());
  PendingInstance pending(op);
  GameObject* obj = co_await op;
  pending.Take();

  // A load that gives nothing usable is given back; the next request picks again.
  TrackSegment* seg = obj ? obj->GetComponent<TrackSegment>() : nullptr;
  if (!seg) {
    engine::Debug::LogWarning("Unable to load segment " + reference.displayName() + ".");
    engine::Addressables::ReleaseInstance(obj);
    --m_State->_spawnedSegments;
    if (!KnownToFail(reference)) m_State->m_FailedTemplates.push_back(reference.key);
    co_return;
  }
  // The manager went while the segment loaded: there is no track to join.
  track = manager();
  if (!track) {
    engine::Addressables::ReleaseInstance(obj);
    --m_State->_spawnedSegments;
    co_return;
  }

  // The exit point: the track's own placement for the first segment, else the end of
  // whatever segment is last now (segments join in the order their loads complete).
  Vector3 exitPos = transform()->position();
  Quaternion exitRot = transform()->rotation();
  const auto& segments = track->segments();
  for (size_t k = segments.size(); k-- > 0;) {
    if (const TrackSegment* last = segments[k].get()) {
      last->GetPointAt(1.0f, exitPos, exitRot);
      break;
    }
  }

  // Join: the new path starts where the previous one ends, facing the same way.
  Transform* st = seg->transform();
  st->setRotation(exitRot);
  Vector3 entry = st->position();
  Quaternion entryRot;
  seg->GetPointAt(0.0f, entry, entryRot);
  st->setPosition(exitPos + (st->position() - entry));

  // Obstacles placed on the segment read the lane offset through its manager.
  seg->manager = track;

  // Half the segments are mirrored sideways, about the segment's origin, for variety;
  // objectRoot cancels the mirror for what hangs below it, so obstacles keep their handedness.
  const float mirror = engine::Random::value();
  st->setLocalScale(mirror > 0.5f ? Vector3(-1.0f, 1.0f, 1.0f) : Vector3(1.0f, 1.0f, 1.0f));
  if (Transform* root = seg->objectRoot.get()) root->setLocalScale(Vector3(1.0f / st->localScale().x, 1.0f, 1.0f));

  // The first segments of a normal run stay empty, to give the player a start.
  if (m_State->m_SafeSegementLeft <= 0)
    SpawnObstacle(seg);
  else
    --m_State->m_SafeSegementLeft;

  // The segment joins the track, and the tutorial hears of it.
  track->AddSegment(seg);
  if (newSegmentCreated) newSegmentCreated(seg);
}

bool TrackSpawner::KnownToFail(const engine::AssetReference& reference) const {
  const std::vector<std::string>& failed = m_State->m_FailedTemplates;
  return std::find(failed.begin(), failed.end(), reference.key) != failed.end();
}

void TrackSpawner::GiveUpBuilding(const std::string& why) {
  if (m_State->m_BuildFailed) return;
  m_State->m_BuildFailed = true;
  if (TrackManager* track = manager()) track->StopMove();
  engine::Debug::LogError(why, this);
}

// ---- obstacle and collectible spawning ----

void TrackSpawner::SpawnObstacle(TrackSegment* segment) {
  if (!segment) return;
  if (!segment->possibleObstacles.empty()) {
    const auto candidates = static_cast<int32_t>(segment->possibleObstacles.size());
    for (size_t p = 0; p < segment->obstaclePositions.size(); ++p) {
      const int32_t pick = engine::Random::Range(0, candidates);
      StartCoroutine(SpawnFromAssetReference(segment->possibleObstacles[static_cast<size_t>(pick)], segment,
                                             static_cast<int32_t>(p)));
    }
  }
  StartCoroutine(SpawnCoinAndPowerup(segment));
}

engine::Task TrackSpawner::SpawnFromAssetReference(engine::AssetReference reference,
                                                   engine::Handle<TrackSegment> segment, int32_t posIndex) {
  auto op = engine::Addressables::LoadAssetAsync<GameObject>(reference);
  GameObject* tmpl = co_await op;
  if (!tmpl) co_return;
  Obstacle* obstacle = tmpl->GetComponent<Obstacle>();
  TrackSegment* seg = segment.get();
  if (!obstacle || !seg || posIndex < 0 || posIndex >= static_cast<int32_t>(seg->obstaclePositions.size()))
    co_return;
  co_await obstacle->Spawn(segment, seg->obstaclePositions[static_cast<size_t>(posIndex)]);
}

engine::Task TrackSpawner::SpawnCoinAndPowerup(engine::Handle<TrackSegment> segment) {
  // Tutorial segments carry no collectibles.
  const TrackManager* track = manager();
  if (!track || track->isTutorial()) co_return;
  TrackSegment* seg = segment.get();
  if (!seg) co_return;
  const float length = seg->worldLength();
  const float laneOffset = track->laneOffset;

  // The start lane and both chances are fixed for the segment (a placement sets its own
  // chance to 0, so there is at most one power-up and one premium item per segment).
  int32_t lane = engine::Random::Range(0, 3);
  float powerupChance =
      std::clamp(std::floor(m_State->m_TimeSincePowerup) * k_PowerupChancePerSecond, 0.0f, 1.0f);
  float premiumChance =
      std::clamp(std::floor(m_State->m_TimeSinceLastPremium) * k_PremiumChancePerSecond, 0.0f, 1.0f);

  std::vector<LineItem> items;
  items.reserve(static_cast<size_t>(std::ceil(length / k_CollectibleSpacing)) + 1);

  for (float d = 0.0f; d < length; d += k_CollectibleSpacing) {
    seg = segment.get();
    if (!seg) co_return;  // released while an instance loaded

    // The first free lane from the line's own, to the right, wrapping; all three blocked:
    // nothing here and the line keeps its lane.
    Vector3 point(0.0f);
    Quaternion rot = engine::math::Identity();
    int32_t freeLane = -1;
    for (int32_t k = 0; k < 3 && freeLane < 0; ++k) {
      const int32_t candidate = (lane + k) % 3;
      LanePoint(seg, laneOffset, d, candidate, point, rot);
      if (LaneIsFree(point)) freeLane = candidate;
    }
    if (freeLane < 0) continue;
    lane = freeLane;

    // A power-up or a premium item takes a fishbone's place: an instance of its template,
    // under the template's object name, on the segment itself (not among the pooled
    // fishbones) so that it goes with the segment.
    GameObject* tmpl = nullptr;
    const char* kind = nullptr;  // as the warning names it
    if (engine::Random::value() < powerupChance) {
      PowerupCatalog* catalog = consumableDatabase.get();
      const int32_t count = catalog ? catalog->PowerupCount() : 0;
      if (count <= 0) {
        if (!m_State->m_ReportedNoPowerups) {
          engine::Debug::LogWarning("The track manager has no power-ups to place; the power-up places on the track stay empty.",
                                    this);
          m_State->m_ReportedNoPowerups = true;
        }
        continue;
      }
      const int32_t index = engine::Random::Range(0, count);
      // A kind that may not be placed loses its turn: the place stays empty and the chance
      // is not used up.
      if (!catalog->PowerupCanBeSpawned(index)) continue;
      tmpl = catalog->PowerupTemplate(index);
      m_State->m_TimeSincePowerup = 0.0f;
      powerupChance = 0.0f;
      kind = "consumable";
    } else if (engine::Random::value() < premiumChance) {
      m_State->m_TimeSinceLastPremium = 0.0f;
      premiumChance = 0.0f;
      track = manager();
      ThemeData* theme = track ? track->currentTheme() : nullptr;
      tmpl = theme ? theme->premiumCollectible.get() : nullptr;
      kind = "collectable";
    } else {
      if (Pooler* pool = Coin::coinPool()) {
        GameObject* fishbone = pool->Get(point, rot);
        if (!fishbone) continue;
        if (Transform* collectibles = seg->collectibleTransform.get()) fishbone->transform()->SetParent(collectibles, true);
        items.push_back({d, lane, fishbone, true});
      }
      continue;
    }
    const std::string key = tmpl ? tmpl->name() : std::string("(none)");
    GameObject* obj = nullptr;
    if (tmpl) {
      auto op = engine::Addressables::InstantiateAsync(key, point, rot);
      PendingInstance pending(op);
      obj = co_await op;
      pending.Take();
    }
    if (!obj) {
      engine::Debug::LogWarning(std::string("Unable to load ") + kind + " " + key + ".");
      break;
    }
    seg = segment.get();
    if (!seg) {
      engine::Addressables::ReleaseInstance(obj);
      co_return;
    }
    // On its place as the segment stands now: the world may have shifted back to the origin
    // while the instance was on its way.
    LanePoint(seg, laneOffset, d, lane, point, rot);
    obj->transform()->SetPositionAndRotation(point, rot);
    obj->transform()->SetParent(seg->transform(), true);
    items.push_back({d, lane, obj, false});
  }

  // The segment's slot obstacles are loaded after the line was laid, so the line may run
  // through them: a fishbone inside a barricade cannot be taken without a hit. Once every
  // request made so far has arrived (or, should the loader never rest, once the segment is
  // about to come close) the line's lanes are chosen again with the obstacles in place.
  for (;;) {
    co_await engine::EndOfFrame();
    seg = segment.get();
    track = manager();
    if (!seg || !track) co_return;
    if (engine::Addressables::pendingCount() == 0) break;
    float ahead = -track->currentSegmentDistance();
    bool found = false;
    for (const auto& h : track->segments()) {
      if (h.get() == seg) {
        found = true;
        break;
      }
      if (const TrackSegment* s = h.get()) ahead += s->worldLength();
    }
    if (found && ahead < k_RerouteDistance) break;
  }
  RerouteLine(seg, track->laneOffset, items);
}

// ---- the collectible line's lanes ----

void TrackSpawner::LanePoint(const TrackSegment* segment, float laneOffset, float distance, int32_t lane,
                             Vector3& point, Quaternion& rotation) {
  const float length = segment->worldLength();
  Vector3 p(0.0f);
  Quaternion r = engine::math::Identity();
  segment->GetPointAt(length > 0.0f ? distance / length : 0.0f, p, r);
  point = p + (r * engine::math::Right()) * (laneOffset * static_cast<float>(lane - 1));
  rotation = r;
}

bool TrackSpawner::LaneIsFree(const Vector3& point) {
  engine::Collider* hit[1] = {nullptr};
  // Every volume of the obstacle layer counts, trigger or not.
  return engine::Physics::OverlapSphereNonAlloc(point, k_LaneTestRadius, hit, k_LaneTestMask,
                                                engine::QueryTriggerInteraction::Collide) == 0;
}

void TrackSpawner::RerouteLine(const TrackSegment* segment, float laneOffset, std::vector<LineItem>& items) {
  if (items.empty()) return;
  int32_t lane = items.front().lane;
  for (LineItem& item : items) {
    GameObject* obj = item.object.get();
    // Taken already, pulled in by the magnet, or a pooled fishbone that went back to the
    // pool (and may be out again elsewhere): not this line's any more.
    const Transform* owner = item.pooled ? segment->collectibleTransform.get() : segment->transform();
    if (!obj || !obj->activeSelf() || obj->transform()->parent() != owner) continue;
    Vector3 point(0.0f);
    Quaternion rot = engine::math::Identity();
    int32_t freeLane = -1;
    for (int32_t k = 0; k < 3 && freeLane < 0; ++k) {
      const int32_t candidate = (lane + k) % 3;
      LanePoint(segment, laneOffset, item.distance, candidate, point, rot);
      if (LaneIsFree(point)) freeLane = candidate;
    }
    if (freeLane < 0) {
      // Every lane is blocked here now: the item goes.
      if (Pooler* pool = Coin::coinPool(); item.pooled && pool)
        pool->Free(obj);
      else
        engine::Addressables::ReleaseInstance(obj);
      item.object.reset();
      continue;
    }
    lane = freeLane;
    if (freeLane != item.lane) {
      obj->transform()->setPosition(point);
      item.lane = freeLane;
    }
  }
}
