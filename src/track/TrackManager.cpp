#include "track/TrackManager.h"

// Sections: construction and moments; run set-up, countdown, moving; the per-frame step
// and its clouds and removals; teardown (End); zones, score and segments.

#include <algorithm>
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
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/RenderSettings.h"
#include "progress/PlayerData.h"
#include "track/Coin.h"
#include "track/ThemeData.h"
#include "track/ThemeDatabase.h"
#include "track/TrackRunner.h"
#include "track/TrackSegment.h"
#include "track/TrackSpawner.h"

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

TrackSpawner* TrackManager::spawner() const { return gameObject()->GetComponent<TrackSpawner>(); }

TrackSegment* TrackManager::currentSegment() const {
  return m_Segments.empty() ? nullptr : m_Segments.front().get();
}

// ---- run set-up, countdown, moving ----

void TrackManager::StartFreshRun() {
  m_FirstObstacle = true;
  if (engine::Camera* cam = engine::Camera::main()) m_CameraOriginalPos = cam->transform()->position();

  const int32_t seed = m_TrackSeed == -1 ? engine::Random::ClockSeed() : m_TrackSeed;
  m_RunSeed = seed;
  engine::Random::InitState(seed);

  m_CurrentSegmentDistance = k_StartingSegmentDistance;
  m_TotalWorldDistance = 0.0f;
  // A run torn down while moving must not move again before its countdown ends, and
  // nothing of its pace carries over: the first moving frame's points would be counted at
  // the last run's multiplier (and the countdown would show it).
  m_IsMoving = false;
  m_Speed = 0.0f;
  m_Multiplier = 1;
}

bool TrackManager::SetUpTrack() {
  TrackSpawner* spawning = spawner();
  if (!spawning) {
    engine::Debug::LogError("The track manager's object has no track spawner; the run cannot start.", this);
    return false;
  }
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
  spawning->StartFreshRun(m_IsTutorial);

  if (engine::MeshFilter* sky = skyMeshFilter.get()) sky->sharedMesh = theme->skyMesh;
  engine::RenderSettings::setFogColor(theme->fogColor);
  engine::RenderSettings::setFog(true);

  // The per-frame step starts, and the runner is back in the world.
  gameObject()->SetActive(true);
  if (TrackRunner* runner = characterController.get()) runner->gameObject()->SetActive(true);

  m_Score = 0;
  m_ScoreAccum = 0.0f;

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
  const TrackSpawner* s = spawner();
  if (!runner || (s && s->buildFailed())) co_return;  // nothing to run on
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
  TrackSpawner* spawning = spawner();
  if (spawning) spawning->TopUp();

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
    if (spawning) spawning->SegmentPassed();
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
  if (spawning) spawning->PowerupSpawnUpdate();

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
  for (const auto& seg : m_Segments)
    if (TrackSegment* s = seg.get()) engine::Addressables::ReleaseInstance(s->gameObject());
  for (const auto& seg : m_PastSegments)
    if (TrackSegment* s = seg.get()) engine::Addressables::ReleaseInstance(s->gameObject());
  m_Segments.clear();
  m_PastSegments.clear();
  // Requests still loading now die with this object's tasks and never arrive (their
  // instances are released on delivery), so they no longer count for the next run.
  if (TrackSpawner* s = spawner()) s->End();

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

// ---- zones, score and segments ----

void TrackManager::ChangeZone() {
  m_CurrentZone += 1;
  const ThemeData* theme = m_CurrentThemeData.get();
  if (!theme || m_CurrentZone >= static_cast<int32_t>(theme->zones.size())) m_CurrentZone = 0;
  m_CurrentZoneDistance = 0.0f;
}

void TrackManager::AddScore(int32_t amount) { m_Score += amount * m_Multiplier; }

void TrackManager::AddSegment(TrackSegment* segment) {
  while (!m_Segments.empty() && !m_Segments.back()) m_Segments.pop_back();
  m_Segments.emplace_back(segment);
}
