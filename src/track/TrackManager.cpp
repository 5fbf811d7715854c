#include "track/TrackManager.h"

// Sections: multiplier modifiers; construction and moments; run set-up (Begin), countdown,
// moving; the per-frame step and its clouds and removals; teardown (End); zones and score;
// segment spawning; obstacle and collectible spawning.

#include <chrono>
#include <cmath>
#include <limits>
#include <string>

#include "character/Character.h"
#include "character/CharacterCollider.h"
#include "character/CharacterInputController.h"
#include "character/Consumable.h"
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
#include "track/Obstacle.h"
#include "track/PendingInstance.h"
#include "track/ThemeData.h"
#include "track/ThemeDatabase.h"
#include "track/TrackSegment.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

engine::Handle<TrackManager> TrackManager::s_Instance;
int32_t TrackManager::s_StartHash = 0;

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
  if (s_StartHash == 0) s_StartHash = engine::Animator::StringToHash("Start");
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

engine::Task TrackManager::Begin() {
  // Begin runs as a task of the run state, so this object may be destroyed while it waits.
  engine::Handle<TrackManager> self(this);
  if (!m_Rerun) {
    m_FirstObstacle = true;
    if (engine::Camera* cam = engine::Camera::main()) m_CameraOriginalPos = cam->transform()->position();

    const int32_t seed = m_TrackSeed == -1 ? ClockSeed() : m_TrackSeed;
    engine::Random::InitState(seed);

    m_CurrentSegmentDistance = k_StartingSegmentDistance;
    m_TotalWorldDistance = 0.0f;
    // A run torn down while moving must not move again before its countdown ends.
    m_IsMoving = false;

    CharacterInputController* controller = characterController.get();
    PlayerData* player = PlayerData::instance();
    if (!controller || !player) {
      engine::Debug::LogError(!controller ? "The track manager has no character controller; the run cannot start."
                                          : "There is no player data; the run cannot start.",
                              this);
      co_return;
    }
    controller->gameObject()->SetActive(true);

    std::string characterName;
    if (player->usedCharacter >= 0 && player->usedCharacter < static_cast<int32_t>(player->characters.size()))
      characterName = player->characters[static_cast<size_t>(player->usedCharacter)];
    auto op = engine::Addressables::InstantiateAsync(characterName, Vector3(0.0f), engine::math::Identity());
    PendingInstance pending(op);
    GameObject* model = co_await op;
    pending.Take();
    if (!self) {
      engine::Addressables::ReleaseInstance(model);
      co_return;
    }
    Character* character = model ? model->GetComponent<Character>() : nullptr;
    if (!character) {
      engine::Debug::LogWarning("Unable to load character " + characterName + ".");
      engine::Addressables::ReleaseInstance(model);
      co_return;
    }
    // Both may have gone while the model loaded.
    player = PlayerData::instance();
    controller = characterController.get();
    if (!controller || !player) {
      engine::Addressables::ReleaseInstance(model);
      co_return;
    }
    character->SetupAccesory(player->usedAccessory);
    controller->character = character;
    controller->trackManager = this;
    controller->Init();
    controller->CheatInvincible(invincible);

    if (CharacterCollider* body = controller->characterCollider.get())
      model->transform()->SetParent(body->transform(), false);
    if (engine::Camera* cam = engine::Camera::main()) cam->transform()->SetParent(controller->transform(), true);

    ThemeData* theme = m_IsTutorial ? tutorialThemeData.get()
                                    : ThemeDatabase::GetThemeData(player->usedTheme >= 0 &&
                                                                          player->usedTheme < static_cast<int32_t>(player->themes.size())
                                                                      ? player->themes[static_cast<size_t>(player->usedTheme)]
                                                                      : std::string());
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
      co_return;
    }
    m_CurrentThemeData = theme;
    m_CurrentZone = 0;
    m_CurrentZoneDistance = 0.0f;

    if (engine::MeshFilter* sky = skyMeshFilter.get()) sky->sharedMesh = theme->skyMesh;
    engine::RenderSettings::setFogColor(theme->fogColor);
    engine::RenderSettings::setFog(true);

    gameObject()->SetActive(true);
    controller->gameObject()->SetActive(true);

    controller->setCoins(0);
    controller->setPremium(0);
    m_Score = 0;
    m_ScoreAccum = 0.0f;

    m_SafeSegementLeft = m_IsTutorial ? 0 : k_StartingSafeSegments;

    // The previous run's pool goes (with the copies it still holds).
    Coin::coinPool = std::make_unique<Pooler>(theme->collectiblePrefab.get(), k_StartingCoinPoolSize);

    player->StartRunMissions(this);
  }

  CharacterInputController* controller = characterController.get();
  if (!controller) co_return;
  controller->Begin();
  StartCoroutine(WaitToStart());
  m_IsLoaded = true;
}

engine::Task TrackManager::WaitToStart() {
  if (CharacterInputController* controller = characterController.get()) {
    if (Character* character = controller->character.get()) {
      if (engine::Animator* animator = character->animator.get()) animator->Play(s_StartHash);
    }
  }
  m_TimeToStart = k_CountdownToStartLength;
  co_await engine::NextFrame();
  for (;;) {
    m_TimeToStart -= engine::Time::deltaTime() * k_CountdownSpeed;
    if (m_TimeToStart < 0.0f) break;
    co_await engine::NextFrame();
  }
  m_TimeToStart = -1.0f;

  CharacterInputController* controller = characterController.get();
  if (!controller) co_return;
  if (m_Rerun) {
    if (CharacterCollider* body = controller->characterCollider.get()) body->SetInvincible(2.0f);
  }
  controller->StartRunning();
  StartMove(true);
}

void TrackManager::StartMove(bool isRestart) {
  if (CharacterInputController* controller = characterController.get()) controller->StartMoving();
  m_IsMoving = true;
  if (isRestart) m_Speed = minSpeed;
}

void TrackManager::StopMove() { m_IsMoving = false; }

// ---- the per-frame step ----

void TrackManager::Update() {
  ThemeData* theme = m_CurrentThemeData.get();
  if (!theme) return;  // no run has been set up on this object

  // 1. Segment top-up, also while stopped: the track is built during the countdown.
  const int32_t desired = m_IsTutorial ? k_TutorialSegmentCount : k_DesiredSegmentCount;
  while (_spawnedSegments < desired) {
    StartCoroutine(SpawnNewSegment());
    ++_spawnedSegments;
  }

  // 2. Clouds.
  TopUpClouds();

  // 3.
  if (!m_IsMoving) return;

  // Segments destroyed from outside are dropped; the step needs a current segment (until
  // the first one has loaded the rig waits where it stands).
  while (!m_Segments.empty() && !m_Segments.front()) m_Segments.erase(m_Segments.begin());
  if (m_Segments.empty()) return;

  const float dt = engine::Time::deltaTime();

  // 4. Distance and score; the multiplier is the one computed in the previous frame.
  const float d = m_Speed * dt;
  m_ScoreAccum += d;
  m_CurrentZoneDistance += d;
  const int32_t points = static_cast<int32_t>(std::floor(m_ScoreAccum));
  if (points != 0) m_Score += points * m_Multiplier;
  m_ScoreAccum -= static_cast<float>(points);
  m_CurrentSegmentDistance += d;
  m_TotalWorldDistance += d;

  // 5. Segment advance, at most one per frame. The last loaded segment is kept as current
  // until its successor has arrived (the rig then waits at its end).
  TrackSegment* current = m_Segments.front().get();
  if (m_CurrentSegmentDistance > current->worldLength() && m_Segments.size() > 1 && m_Segments[1]) {
    m_CurrentSegmentDistance -= current->worldLength();
    m_PastSegments.push_back(m_Segments.front());
    m_Segments.erase(m_Segments.begin());
    --_spawnedSegments;
    current = m_Segments.front().get();
    if (currentSegementChanged) currentSegementChanged(current);
  }

  // 6. Track point.
  const float worldLength = current->worldLength();
  const float t = worldLength > 0.0f ? m_CurrentSegmentDistance / worldLength : 0.0f;
  Vector3 p(0.0f);
  Quaternion r = engine::math::Identity();
  current->GetPointAt(t, p, r);
  const float q = glm::dot(p, p);
  const bool shift = q > k_FloatingOriginThreshold;

  CharacterInputController* controller = characterController.get();

  // 7. Parallax (the clouds also take part in the origin shift).
  if (controller) MoveClouds(p, shift ? p : Vector3(0.0f));

  // 8. Origin shift: only segment roots move; everything on the track hangs under them.
  if (shift) {
    for (const auto& seg : m_Segments)
      if (TrackSegment* s = seg.get()) s->transform()->setPosition(s->transform()->position() - p);
    for (const auto& seg : m_PastSegments)
      if (TrackSegment* s = seg.get()) s->transform()->setPosition(s->transform()->position() - p);
    current->GetPointAt(t, p, r);
  }

  // 9. Character placement.
  if (controller) controller->transform()->SetPositionAndRotation(p, r);

  // 10. Cloud removal.
  RemoveClouds(p);

  // 11. Passed-segment removal.
  RemovePassedSegments(p);

  // 12. Power-up timers.
  PowerupSpawnUpdate();

  // 13. Speed (the last increase may pass maxSpeed slightly; the next frame sets it back).
  if (!m_IsTutorial) {
    if (m_Speed < maxSpeed)
      m_Speed += dt * k_Acceleration;
    else
      m_Speed = maxSpeed;
  }

  // 14. Multiplier.
  m_Multiplier = 1 + static_cast<int32_t>(std::floor(speedRatio() * static_cast<float>(speedStep)));
  if (!modifyMultiply.empty()) m_Multiplier = modifyMultiply.Apply(m_Multiplier);

  // 15. Rank (at most one per frame) and missions.
  if (!m_IsTutorial) {
    if (PlayerData* player = PlayerData::instance()) {
      if (m_TotalWorldDistance > static_cast<float>(player->rank) * 300.0f + 300.0f) {
        player->rank += 1;
        player->Save();
      }
      player->UpdateMissions(this);
    }
  }

  // 16. The music layers follow speedRatio through the music player, which belongs to the
  // audio subsystem; that player is not part of the game yet, so there is nothing to update.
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
  CharacterInputController* controller = characterController.get();
  if (!root || !controller) return;
  // The share of the move the character is about to make.
  const Vector3 delta = (trackPoint - controller->transform()->position()) * parallaxRatio - shift;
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
    const CharacterInputController* controller = characterController.get();
    if (controller && cam->transform()->IsChildOf(controller->transform())) cameraZ = cam->transform()->position().z;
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

  CharacterInputController* controller = characterController.get();
  if (controller) controller->End();

  // Stops the per-frame step and every task hosted here (spawns, the countdown).
  gameObject()->SetActive(false);

  if (controller) {
    if (Character* character = controller->character.get())
      engine::Addressables::ReleaseInstance(character->gameObject());
    controller->character = nullptr;
  }

  // Only a camera that follows the rig is put back (a second End leaves it alone).
  engine::Camera* cam = engine::Camera::main();
  if (cam && controller && cam->transform()->IsChildOf(controller->transform())) {
    cam->transform()->SetParent(nullptr, true);
    cam->transform()->setPosition(m_CameraOriginalPos);
  }

  if (controller) controller->gameObject()->SetActive(false);

  if (Transform* root = parallaxRoot.get()) {
    for (int i = 0; i < root->childCount(); ++i) {
      GameObject* cloud = root->GetChild(i)->gameObject();
      if (cloud->isMarkedForDestroy()) continue;  // already counted off by the step
      engine::Object::Destroy(cloud);
      --_parallaxRootChildren;
    }
  }

  if (controller) {
    if (Consumable* unused = controller->inventory.get()) {
      if (PlayerData* player = PlayerData::instance()) player->Add(unused->GetConsumableType());
      // The carried instance is not needed any more.
      engine::Addressables::ReleaseInstance(unused->gameObject());
    }
    controller->inventory = nullptr;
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
  ThemeData* theme = m_CurrentThemeData.get();
  if (!theme || theme->zones.empty()) co_return;

  // 1. Zones change when a segment is requested, so a change shows at the far end.
  if (!m_IsTutorial &&
      static_cast<float>(theme->zones[static_cast<size_t>(m_CurrentZone)].length) < m_CurrentZoneDistance)
    ChangeZone();

  // 2-4. The template, never the same index twice in a row.
  const auto& list = theme->zones[static_cast<size_t>(m_CurrentZone)].prefabList;
  if (list.empty()) {
    engine::Debug::LogError("Zone " + std::to_string(m_CurrentZone) + " of theme " + theme->themeName +
                                " has no segments.",
                            this);
    co_return;
  }
  const auto count = static_cast<int32_t>(list.size());
  int32_t i = engine::Random::Range(0, count);
  if (i == m_PreviousSegment) i = (i + 1) % count;
  m_PreviousSegment = i;
  const engine::AssetReference reference = list[static_cast<size_t>(i)];

  // 5. Off screen until it is joined.
  auto op = engine::Addressables::InstantiateAsync(reference, _offScreenSpawnPos, engine::math::Identity());
  PendingInstance pending(op);
  GameObject* obj = co_await op;
  pending.Take();

  // 6-7.
  TrackSegment* seg = obj ? obj->GetComponent<TrackSegment>() : nullptr;
  if (!seg) {
    engine::Debug::LogWarning("Unable to load segment " + reference.displayName() + ".");
    engine::Addressables::ReleaseInstance(obj);
    co_return;
  }

  // 8. The exit point: the manager's own placement for the first segment, else the end of
  // whatever segment is last now (segments join in the order their loads complete).
  while (!m_Segments.empty() && !m_Segments.back()) m_Segments.pop_back();
  Vector3 exitPos = transform()->position();
  Quaternion exitRot = transform()->rotation();
  if (!m_Segments.empty()) m_Segments.back()->GetPointAt(1.0f, exitPos, exitRot);

  // 9-10. Join: the new path starts where the previous one ends, facing the same way.
  Transform* st = seg->transform();
  st->setRotation(exitRot);
  Vector3 entry = st->position();
  Quaternion entryRot;
  seg->GetPointAt(0.0f, entry, entryRot);
  st->setPosition(exitPos + (st->position() - entry));

  // 11.
  seg->manager = this;

  // 12. Mirroring about the segment's origin; objectRoot cancels it for what hangs below.
  const float mirror = engine::Random::value();
  st->setLocalScale(mirror > 0.5f ? Vector3(-1.0f, 1.0f, 1.0f) : Vector3(1.0f, 1.0f, 1.0f));
  if (Transform* root = seg->objectRoot.get()) root->setLocalScale(Vector3(1.0f / st->localScale().x, 1.0f, 1.0f));

  // 13. The first segments of a normal run stay empty.
  if (m_SafeSegementLeft <= 0)
    SpawnObstacle(seg);
  else
    --m_SafeSegementLeft;

  // 14-15.
  m_Segments.emplace_back(seg);
  if (newSegmentCreated) newSegmentCreated(seg);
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
  // The collectible line of the segment (a fishbone every 1.5 units from Coin::coinPool in
  // one free lane at a time, now and then a power-up from consumableDatabase or the theme's
  // premium item in a fishbone's place) is placed here, with its random draws made before
  // the task's first wait. It comes with the collectible and power-up placement; until then
  // segments carry obstacles only.
  (void)segment;
  co_return;
}
