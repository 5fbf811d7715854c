#include "track/TrackManager.h"

// Sections: multiplier modifiers; construction and moments; run set-up, countdown,
// moving; the per-frame step and its clouds and removals; teardown (End); zones and score;
// segment spawning; obstacle and collectible spawning.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <string>

#include "audio/MusicPlayer.h"
#include "platform/animation/Animator.h"
#include "platform/app/Debug.h"
#include "platform/app/Random.h"
#include "platform/assets/Addressables.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/RenderSettings.h"
#include "progress/PlayerData.h"
#include "track/Coin.h"
#include "track/Obstacle.h"
#include "track/PendingInstance.h"
#include "track/PowerupCatalog.h"
#include "track/ThemeData.h"
#include "track/ThemeDatabase.h"
#include "track/TrackRunner.h"
#include "track/TrackSegment.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

engine::Handle<TrackManager> TrackManager::s_Instance;
const int32_t TrackManager::s_StartHash = engine::Animator::StringToHash("Start");

namespace {
// Room for the segments of a run without growing: 10 ahead, a few behind.
constexpr size_t kSegmentListCapacity = 32;
}  // namespace

// ---- multiplier modifiers ----

void TrackManager::MultiplierModifierList::Add(const void* owner, MultiplierModifier f) {
  if (!f) return;
  m_Entries.push_back({owner, std::move(f)});
}

bool TrackManager::MultiplierModifierList::Remove(const void* owner) {
  for (size_t i = m_Entries.size(); i-- > 0;) {
    if (m_Entries[i].owner != owner) continue;
    m_Entries.erase(m_Entries.begin() + static_cast<std::ptrdiff_t>(i));
    return true;
  }
  return false;
}

int32_t TrackManager::MultiplierModifierList::Apply(int32_t multiplier) const {
  for (size_t i = 0; i < m_Entries.size(); ++i) multiplier = m_Entries[i].function(multiplier);
  return multiplier;
}

// ---- construction and moments ----

TrackManager::TrackManager() {
  s_Instance = this;
  m_Segments.reserve(kSegmentListCapacity);
  m_PastSegments.reserve(kSegmentListCapacity);
}

void TrackManager::Awake() {
  // A copy made by Instantiate becomes the instance when it wakes.
  s_Instance = this;
  m_ScoreAccum = 0.0f;
  m_Segments.reserve(kSegmentListCapacity);
  m_PastSegments.reserve(kSegmentListCapacity);
}

void TrackManager::OnDestroy() {
  if (s_Instance.get() == this) s_Instance.reset();
}

ThemeData* TrackManager::currentTheme() const { return m_CurrentThemeData.get(); }

TrackSegment* TrackManager::currentSegment() const {
  return m_Segments.empty() ? nullptr : m_Segments.front().get();
}

int32_t TrackManager::ClockSeed() {
  // The low 32 bits of the clock in 100-nanosecond ticks: it only has to differ between runs.
  auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count() /
               100;
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(ticks)));
}

// ---- run set-up, countdown, moving ----

void TrackManager::StartFreshRun() {
  m_FirstObstacle = true;
  if (engine::Camera* cam = engine::Camera::main()) m_CameraOriginalPos = cam->transform()->position();

  const int32_t seed = m_TrackSeed == -1 ? ClockSeed() : m_TrackSeed;
  m_RunSeed = seed;
  engine::Random::InitState(seed);

  m_CurrentSegmentDistance = k_StartingSegmentDistance;
  m_TotalWorldDistance = 0.0f;
  // A run torn down while moving must not move again before its countdown ends.
  m_IsMoving = false;
}

bool TrackManager::SetUpTrack() {
  PlayerData* player = PlayerData::instance();
  ThemeData* theme = nullptr;
  if (m_IsTutorial) {
    theme = tutorialThemeData.get();
  } else if (player) {
    const bool selected = player->usedTheme >= 0 && player->usedTheme < static_cast<int32_t>(player->themes.size());
    theme = ThemeDatabase::GetThemeData(selected ? player->themes[static_cast<size_t>(player->usedTheme)]
                                                 : std::string());
  }
  if (!theme && !m_IsTutorial && ThemeDatabase::dictionnary() && !ThemeDatabase::dictionnary()->empty()) {
    // The selected theme is not registered (a save from another build): run on the first.
    theme = ThemeDatabase::dictionnary()->front().second.get();
    engine::Debug::LogWarning("The selected theme is not registered; the run uses " +
                              (theme ? theme->themeName : std::string("none")) + ".");
  }
  if (!theme || theme->zones.empty()) {
    engine::Debug::LogError(!theme ? "No theme to build the track from; the run cannot start."
                                   : "Theme " + theme->themeName + " has no zones; the run cannot start.",
                            this);
    return false;
  }
  m_CurrentThemeData = theme;
  m_CurrentZone = 0;
  m_CurrentZoneDistance = 0.0f;
  m_FailedTemplates.clear();
  m_BuildFailed = false;

  if (engine::MeshFilter* sky = skyMeshFilter.get()) sky->sharedMesh = theme->skyMesh;
  engine::RenderSettings::setFogColor(theme->fogColor);
  engine::RenderSettings::setFog(true);

  // The per-frame step starts, and the runner is back in the world.
  gameObject()->SetActive(true);
  if (TrackRunner* runner = characterController.get()) runner->gameObject()->SetActive(true);

  m_Score = 0;
  m_ScoreAccum = 0.0f;

  m_SafeSegementLeft = m_IsTutorial ? 0 : k_StartingSafeSegments;

  // The previous run's pool goes (with the copies it still holds).
  Coin::SetCoinPool(std::make_unique<Pooler>(theme->collectiblePrefab.get(), k_StartingCoinPoolSize));

  if (TrackRunner* runner = characterController.get())
    if (const RunView* view = runner->missionView(); view && player) player->StartRunMissions(*view);
  return true;
}

void TrackManager::StartCountdown() {
  StartCoroutine(WaitToStart());
  m_IsLoaded = true;
}

engine::Task TrackManager::WaitToStart() {
  if (TrackRunner* runner = characterController.get())
    if (engine::Animator* animator = runner->modelAnimator()) animator->Play(s_StartHash);
  m_TimeToStart = k_CountdownToStartLength;
  co_await engine::NextFrame();
  for (;;) {
    m_TimeToStart -= engine::Time::deltaTime() * k_CountdownSpeed;
    if (m_TimeToStart < 0.0f) break;
    co_await engine::NextFrame();
  }
  m_TimeToStart = -1.0f;

  TrackRunner* runner = characterController.get();
  if (!runner || m_BuildFailed) co_return;  // nothing to run on
  // After a second chance the runner is spared while the player finds the rhythm again.
  if (m_Rerun) runner->SetInvincible(2.0f);
  runner->StartRunning();
  StartMove(true);
}

void TrackManager::StartMove(bool isRestart) {
  if (TrackRunner* runner = characterController.get()) runner->StartMoving();
  m_IsMoving = true;
  if (isRestart) m_Speed = minSpeed;
}

void TrackManager::StopMove() { m_IsMoving = false; }

// ---- the per-frame step ----

void TrackManager::Update() {
  ThemeData* theme = m_CurrentThemeData.get();
  if (!theme) return;  // no run has been set up on this object

  // Keep the track requested ahead, also while it stands still, so it is built during the
  // countdown.
  const int32_t desired = m_IsTutorial ? k_TutorialSegmentCount : k_DesiredSegmentCount;
  while (!m_BuildFailed && _spawnedSegments < desired) {
    StartCoroutine(SpawnNewSegment());
    ++_spawnedSegments;
  }

  // The cloud layer is topped up to the theme's number of clouds.
  TopUpClouds();

  // Everything below moves the run on; a stopped track (countdown, pause, hit) stays put.
  if (!m_IsMoving) return;

  // Segments destroyed from outside are dropped; the step needs a current segment (until
  // the first one has loaded the rig waits where it stands).
  while (!m_Segments.empty() && !m_Segments.front()) m_Segments.erase(m_Segments.begin());
  if (m_Segments.empty()) return;

  const float dt = engine::Time::deltaTime();

  // Distance and score: whole units of distance become points at the multiplier computed in
  // the previous frame; the fraction waits for the next frame.
  const float d = m_Speed * dt;
  m_ScoreAccum += d;
  m_CurrentZoneDistance += d;
  const int32_t points = static_cast<int32_t>(std::floor(m_ScoreAccum));
  if (points != 0) m_Score += points * m_Multiplier;
  m_ScoreAccum -= static_cast<float>(points);
  m_CurrentSegmentDistance += d;
  m_TotalWorldDistance += d;

  // Passing the end of the current segment makes the next one current, at most one per
  // frame. The last loaded segment stays current until its successor has arrived (the rig
  // then waits at its end).
  TrackSegment* current = m_Segments.front().get();
  if (m_CurrentSegmentDistance > current->worldLength() && m_Segments.size() > 1 && m_Segments[1]) {
    m_CurrentSegmentDistance -= current->worldLength();
    m_PastSegments.push_back(m_Segments.front());
    m_Segments.erase(m_Segments.begin());
    --_spawnedSegments;
    current = m_Segments.front().get();
    if (currentSegementChanged) currentSegementChanged(current);
  }

  // The run's point on the current segment's path, and whether it has gone so far from the
  // origin that the world is shifted back this frame.
  const float worldLength = current->worldLength();
  const float t = worldLength > 0.0f ? m_CurrentSegmentDistance / worldLength : 0.0f;
  Vector3 p(0.0f);
  Quaternion r = engine::math::Identity();
  current->GetPointAt(t, p, r);
  const float q = glm::dot(p, p);
  const bool shift = q > k_FloatingOriginThreshold;

  TrackRunner* runner = characterController.get();

  // The clouds follow a share of the runner's move (and take part in the origin shift).
  if (runner) MoveClouds(p, shift ? p : Vector3(0.0f));

  // Origin shift: only segment roots move, since everything on the track hangs under them;
  // the point is sampled again on the shifted segment.
  if (shift) {
    for (const auto& seg : m_Segments)
      if (TrackSegment* s = seg.get()) s->transform()->setPosition(s->transform()->position() - p);
    for (const auto& seg : m_PastSegments)
      if (TrackSegment* s = seg.get()) s->transform()->setPosition(s->transform()->position() - p);
    current->GetPointAt(t, p, r);
  }

  // The runner stands on the point, turned along the path.
  if (runner) runner->transform()->SetPositionAndRotation(p, r);

  // Clouds well behind the runner go.
  RemoveClouds(p);

  // Segments left behind go once their origin lies more than 30 units behind the runner and
  // their end is behind the camera, so the road never ends on screen.
  RemovePassedSegments(p);

  // The spawner's clocks since the last power-up and premium item.
  PowerupSpawnUpdate();

  // The run speeds up to maxSpeed (the last increase may pass it slightly; the next frame
  // sets it back). A tutorial run keeps its speed.
  if (!m_IsTutorial) {
    if (m_Speed < maxSpeed)
      m_Speed += dt * k_Acceleration;
    else
      m_Speed = maxSpeed;
  }

  // The multiplier grows in speedStep steps from minSpeed to maxSpeed, then each modifier
  // (a power-up) applies in the order added.
  m_Multiplier = 1 + static_cast<int32_t>(std::floor(speedRatio() * static_cast<float>(speedStep)));
  if (!modifyMultiply.empty()) m_Multiplier = modifyMultiply.Apply(m_Multiplier);

  // Every 300 units of a run raise the rank once (at most once per frame, saved at once), and
  // the missions watch the run; the tutorial counts for neither.
  if (!m_IsTutorial) {
    if (PlayerData* player = PlayerData::instance()) {
      if (m_TotalWorldDistance > static_cast<float>(player->rank) * 300.0f + 300.0f) {
        player->rank += 1;
        player->Save();
      }
      if (TrackRunner* runner = characterController.get())
        if (const RunView* view = runner->missionView()) player->UpdateMissions(*view);
    }
  }

  // The music's layers follow the speed.
  if (MusicPlayer* music = MusicPlayer::instance()) music->UpdateVolumes(speedRatio());
}

void TrackManager::TopUpClouds() {
  Transform* root = parallaxRoot.get();
  ThemeData* theme = m_CurrentThemeData.get();
  if (!root || !theme || theme->cloudPrefabs.empty()) return;
  if (_parallaxRootChildren >= theme->cloudNumber) return;

  // Empty entries are drawn again; a list with no filled entry at all would never end.
  bool anyFilled = false;
  for (const auto& c : theme->cloudPrefabs) anyFilled = anyFilled || c;
  if (!anyFilled) return;

  const Vector3& minimum = theme->cloudMinimumDistance;
  const Vector3& spread = theme->cloudSpread;
  const auto count = static_cast<int32_t>(theme->cloudPrefabs.size());
  while (_parallaxRootChildren < theme->cloudNumber) {
    float z = 0.0f;
    if (root->childCount() > 0) z = root->GetChild(root->childCount() - 1)->position().z + minimum.z;

    GameObject* tmpl = nullptr;
    while (!tmpl) tmpl = theme->cloudPrefabs[static_cast<size_t>(engine::Random::Range(0, count))].get();

    GameObject* cloud = engine::Instantiate(tmpl, root, false);
    Transform* ct = cloud->transform();
    const float r1 = engine::Random::value();
    const float r2 = engine::Random::value();
    const float r3 = engine::Random::value();
    ct->setLocalPosition(engine::math::Up() * (minimum.y + (r1 - 0.5f) * spread.y) +
                         engine::math::Forward() * (z + (r2 - 0.5f) * spread.z) +
                         engine::math::Right() * (minimum.x + (r3 - 0.5f) * spread.x));
    const float r4 = engine::Random::value();
    ct->setLocalScale(ct->localScale() * ((r4 - 0.5f) * 0.5f + 1.0f));
    const float r5 = engine::Random::value();
    ct->setLocalRotation(engine::math::AngleAxis(r5 * 360.0f, engine::math::Up()));
    ++_parallaxRootChildren;
  }
}

void TrackManager::MoveClouds(const Vector3& trackPoint, const Vector3& shift) {
  Transform* root = parallaxRoot.get();
  TrackRunner* runner = characterController.get();
  if (!root || !runner) return;
  // The share of the move the character is about to make.
  const Vector3 delta = (trackPoint - runner->transform()->position()) * parallaxRatio - shift;
  for (int i = 0; i < root->childCount(); ++i) {
    Transform* cloud = root->GetChild(i);
    cloud->setPosition(cloud->position() + delta);
  }
}

void TrackManager::RemoveClouds(const Vector3& trackPoint) {
  Transform* root = parallaxRoot.get();
  ThemeData* theme = m_CurrentThemeData.get();
  if (!root || !theme || theme->cloudPrefabs.empty()) return;
  for (int i = 0; i < root->childCount(); ++i) {
    Transform* cloud = root->GetChild(i);
    // A cloud already on its way out (removal takes effect at the end of the frame) counts
    // once only.
    if (cloud->gameObject()->isMarkedForDestroy()) continue;
    if ((cloud->localPosition() - trackPoint).z < k_CloudRemovalDistance) {
      engine::Object::Destroy(cloud->gameObject());
      --_parallaxRootChildren;
    }
  }
}

void TrackManager::RemovePassedSegments(const Vector3& trackPoint) {
  // The camera hangs under the rig and looks ahead and down, so it sees the road a few
  // units behind the character; nothing it sees lies behind its own z. A camera that does
  // not follow the rig (no run set up) keeps no segment.
  float cameraZ = std::numeric_limits<float>::infinity();
  if (const engine::Camera* cam = engine::Camera::main()) {
    const TrackRunner* runner = characterController.get();
    if (runner && cam->transform()->IsChildOf(runner->transform())) cameraZ = cam->transform()->position().z;
  }
  for (size_t i = 0; i < m_PastSegments.size();) {
    TrackSegment* seg = m_PastSegments[i].get();
    if (seg && (seg->transform()->position() - trackPoint).z >= k_SegmentRemovalDistance) {
      ++i;
      continue;
    }
    if (seg) {
      Vector3 end(0.0f);
      Quaternion endRot = engine::math::Identity();
      if (seg->GetPointAt(1.0f, end, endRot) && end.z >= cameraZ - k_SegmentBehindCameraMargin) {
        ++i;
        continue;
      }
      seg->Cleanup();
    }
    m_PastSegments.erase(m_PastSegments.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// ---- teardown ----

void TrackManager::End() {
  for (const auto& seg : m_Segments) {
    if (TrackSegment* s = seg.get()) engine::Addressables::ReleaseInstance(s->gameObject());
    --_spawnedSegments;
  }
  for (const auto& seg : m_PastSegments)
    if (TrackSegment* s = seg.get()) engine::Addressables::ReleaseInstance(s->gameObject());
  m_Segments.clear();
  m_PastSegments.clear();
  // Requests still loading now die with this object's tasks and never arrive (their
  // instances are released on delivery), so they no longer count for the next run.
  _spawnedSegments = 0;

  TrackRunner* runner = characterController.get();
  if (runner) runner->End();

  // Stops the per-frame step and every task hosted here (spawns, the countdown).
  gameObject()->SetActive(false);

  // Only a camera that follows the runner is put back (a second End leaves it alone).
  engine::Camera* cam = engine::Camera::main();
  if (cam && runner && cam->transform()->IsChildOf(runner->transform())) {
    cam->transform()->SetParent(nullptr, true);
    cam->transform()->setPosition(m_CameraOriginalPos);
  }

  if (runner) runner->gameObject()->SetActive(false);

  if (Transform* root = parallaxRoot.get()) {
    for (int i = 0; i < root->childCount(); ++i) {
      GameObject* cloud = root->GetChild(i)->gameObject();
      if (cloud->isMarkedForDestroy()) continue;  // already counted off by the step
      engine::Object::Destroy(cloud);
      --_parallaxRootChildren;
    }
  }
}

// ---- zones and score ----

void TrackManager::ChangeZone() {
  m_CurrentZone += 1;
  const ThemeData* theme = m_CurrentThemeData.get();
  if (!theme || m_CurrentZone >= static_cast<int32_t>(theme->zones.size())) m_CurrentZone = 0;
  m_CurrentZoneDistance = 0.0f;
}

void TrackManager::AddScore(int32_t amount) { m_Score += amount * m_Multiplier; }

void TrackManager::PowerupSpawnUpdate() {
  const float dt = engine::Time::deltaTime();
  m_TimeSincePowerup += dt;
  m_TimeSinceLastPremium += dt;
}

// ---- segment spawning ----

engine::Task TrackManager::SpawnNewSegment() {
  // The request was counted when this task was started; a request that ends without a
  // segment gives its count back, so the next frame's top-up asks again.
  ThemeData* theme = m_CurrentThemeData.get();
  if (!theme || theme->zones.empty()) {
    --_spawnedSegments;
    co_return;
  }

  // Zones change when a segment is requested, so a change shows at the far end of the track.
  if (!m_IsTutorial &&
      static_cast<float>(theme->zones[static_cast<size_t>(m_CurrentZone)].length) < m_CurrentZoneDistance)
    ChangeZone();

  // The template: a random one of the zone, never the same index twice in a row (so the road
  // varies), and never one that has already failed to load in this run.
  const auto& list = theme->zones[static_cast<size_t>(m_CurrentZone)].prefabList;
  const auto count = static_cast<int32_t>(list.size());
  int32_t i = -1;
  if (count > 0) {
    i = engine::Random::Range(0, count);
    if (i == m_PreviousSegment) i = (i + 1) % count;
    for (int32_t tried = 0; tried < count && KnownToFail(list[static_cast<size_t>(i)]); ++tried) i = (i + 1) % count;
    if (KnownToFail(list[static_cast<size_t>(i)])) i = -1;
  }
  if (i < 0) {
    --_spawnedSegments;
    GiveUpBuilding(count == 0 ? "Zone " + std::to_string(m_CurrentZone) + " of theme " + theme->themeName +
                                    " has no segments; the run cannot go on."
                              : "No segment of zone " + std::to_string(m_CurrentZone) + " of theme " +
                                    theme->themeName + " can be loaded; the run cannot go on.");
    co_return;
  }
  m_PreviousSegment = i;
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
    --_spawnedSegments;
    if (!KnownToFail(reference)) m_FailedTemplates.push_back(reference.key);
    co_return;
  }

  // The exit point: the manager's own placement for the first segment, else the end of
  // whatever segment is last now (segments join in the order their loads complete).
  while (!m_Segments.empty() && !m_Segments.back()) m_Segments.pop_back();
  Vector3 exitPos = transform()->position();
  Quaternion exitRot = transform()->rotation();
  if (!m_Segments.empty()) m_Segments.back()->GetPointAt(1.0f, exitPos, exitRot);

  // Join: the new path starts where the previous one ends, facing the same way.
  Transform* st = seg->transform();
  st->setRotation(exitRot);
  Vector3 entry = st->position();
  Quaternion entryRot;
  seg->GetPointAt(0.0f, entry, entryRot);
  st->setPosition(exitPos + (st->position() - entry));

  // Obstacles placed on the segment read the lane offset through its manager.
  seg->manager = this;

  // Half the segments are mirrored sideways, about the segment's origin, for variety;
  // objectRoot cancels the mirror for what hangs below it, so obstacles keep their handedness.
  const float mirror = engine::Random::value();
  st->setLocalScale(mirror > 0.5f ? Vector3(-1.0f, 1.0f, 1.0f) : Vector3(1.0f, 1.0f, 1.0f));
  if (Transform* root = seg->objectRoot.get()) root->setLocalScale(Vector3(1.0f / st->localScale().x, 1.0f, 1.0f));

  // The first segments of a normal run stay empty, to give the player a start.
  if (m_SafeSegementLeft <= 0)
    SpawnObstacle(seg);
  else
    --m_SafeSegementLeft;

  // The segment joins the track, and the tutorial hears of it.
  m_Segments.emplace_back(seg);
  if (newSegmentCreated) newSegmentCreated(seg);
}

bool TrackManager::KnownToFail(const engine::AssetReference& reference) const {
  return std::find(m_FailedTemplates.begin(), m_FailedTemplates.end(), reference.key) != m_FailedTemplates.end();
}

void TrackManager::GiveUpBuilding(const std::string& why) {
  if (m_BuildFailed) return;
  m_BuildFailed = true;
  m_IsMoving = false;
  engine::Debug::LogError(why, this);
}

// ---- obstacle and collectible spawning ----

void TrackManager::SpawnObstacle(TrackSegment* segment) {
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

engine::Task TrackManager::SpawnFromAssetReference(engine::AssetReference reference,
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

engine::Task TrackManager::SpawnCoinAndPowerup(engine::Handle<TrackSegment> segment) {
  // Tutorial segments carry no collectibles.
  if (m_IsTutorial) co_return;
  TrackSegment* seg = segment.get();
  if (!seg) co_return;
  const float length = seg->worldLength();

  // The start lane and both chances are fixed for the segment (a placement sets its own
  // chance to 0, so there is at most one power-up and one premium item per segment).
  int32_t lane = engine::Random::Range(0, 3);
  float powerupChance =
      std::clamp(std::floor(m_TimeSincePowerup) * k_PowerupChancePerSecond, 0.0f, 1.0f);
  float premiumChance =
      std::clamp(std::floor(m_TimeSinceLastPremium) * k_PremiumChancePerSecond, 0.0f, 1.0f);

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
      LanePoint(seg, d, candidate, point, rot);
      if (LaneIsFree(point)) freeLane = candidate;
    }
    if (freeLane < 0) continue;
    lane = freeLane;

    if (engine::Random::value() < powerupChance) {
      PowerupCatalog* catalog = consumableDatabase.get();
      const int32_t count = catalog ? catalog->PowerupCount() : 0;
      if (count <= 0) {
        if (!*m_ReportedNoPowerups) {
          engine::Debug::LogWarning("The track manager has no power-ups to place; the power-up places on the track stay empty.",
                                    this);
          *m_ReportedNoPowerups = true;
        }
        continue;
      }
      const int32_t index = engine::Random::Range(0, count);
      // A kind that may not be placed loses its turn: the place stays empty and the chance
      // is not used up.
      if (!catalog->PowerupCanBeSpawned(index)) continue;
      GameObject* tmpl = catalog->PowerupTemplate(index);
      m_TimeSincePowerup = 0.0f;
      powerupChance = 0.0f;
      const std::string key = tmpl->name();
      auto op = engine::Addressables::InstantiateAsync(key, point, rot);
      PendingInstance pending(op);
      GameObject* obj = co_await op;
      pending.Take();
      if (!obj) {
        engine::Debug::LogWarning("Unable to load consumable " + key + ".");
        break;
      }
      seg = segment.get();
      if (!seg) {
        engine::Addressables::ReleaseInstance(obj);
        co_return;
      }
      // On the segment itself, not among the pooled fishbones: it goes with the segment.
      obj->transform()->SetParent(seg->transform(), true);
      items.push_back({d, lane, obj, false});
    } else if (engine::Random::value() < premiumChance) {
      m_TimeSinceLastPremium = 0.0f;
      premiumChance = 0.0f;
      ThemeData* theme = m_CurrentThemeData.get();
      GameObject* tmpl = theme ? theme->premiumCollectible.get() : nullptr;
      const std::string key = tmpl ? tmpl->name() : std::string("(none)");
      GameObject* obj = nullptr;
      if (tmpl) {
        auto op = engine::Addressables::InstantiateAsync(key, point, rot);
        PendingInstance pending(op);
        obj = co_await op;
        pending.Take();
      }
      if (!obj) {
        engine::Debug::LogWarning("Unable to load collectable " + key + ".");
        break;
      }
      seg = segment.get();
      if (!seg) {
        engine::Addressables::ReleaseInstance(obj);
        co_return;
      }
      obj->transform()->SetParent(seg->transform(), true);
      items.push_back({d, lane, obj, false});
    } else if (Pooler* pool = Coin::coinPool()) {
      GameObject* fishbone = pool->Get(point, rot);
      if (!fishbone) continue;
      if (Transform* collectibles = seg->collectibleTransform.get()) fishbone->transform()->SetParent(collectibles, true);
      items.push_back({d, lane, fishbone, true});
    }
  }

  // The segment's slot obstacles are loaded after the line was laid, so the line may run
  // through them: a fishbone inside a barricade cannot be taken without a hit. Once every
  // request made so far has arrived (or, should the loader never rest, once the segment is
  // about to come close) the line's lanes are chosen again with the obstacles in place.
  for (;;) {
    co_await engine::EndOfFrame();
    seg = segment.get();
    if (!seg) co_return;
    if (engine::Addressables::pendingCount() == 0) break;
    float ahead = -m_CurrentSegmentDistance;
    bool found = false;
    for (const auto& h : m_Segments) {
      if (h.get() == seg) {
        found = true;
        break;
      }
      if (const TrackSegment* s = h.get()) ahead += s->worldLength();
    }
    if (found && ahead < k_RerouteDistance) break;
  }
  RerouteLine(seg, items);
}

void TrackManager::LanePoint(const TrackSegment* segment, float distance, int32_t lane, Vector3& point,
                             Quaternion& rotation) const {
  const float length = segment->worldLength();
  Vector3 p(0.0f);
  Quaternion r = engine::math::Identity();
  segment->GetPointAt(length > 0.0f ? distance / length : 0.0f, p, r);
  point = p + (r * engine::math::Right()) * (laneOffset * static_cast<float>(lane - 1));
  rotation = r;
}

bool TrackManager::LaneIsFree(const Vector3& point) {
  engine::Collider* hit[1] = {nullptr};
  // Every volume of the obstacle layer counts, trigger or not.
  return engine::Physics::OverlapSphereNonAlloc(point, k_LaneTestRadius, hit, k_LaneTestMask,
                                                engine::QueryTriggerInteraction::Collide) == 0;
}

void TrackManager::RerouteLine(const TrackSegment* segment, std::vector<LineItem>& items) const {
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
      LanePoint(segment, item.distance, candidate, point, rot);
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
