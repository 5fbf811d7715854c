// The track manager's per-frame step on a running track: segments streaming in and out
// (with barricades, walls, patrols and missiles on them), the floating origin, clouds with
// parallax, the rig placed on the path every frame. Measured as whole headless frames of a
// scene that holds only the track, its rig and the clouds, so the figure is the track's
// step plus the engine's frame around it (bench_frame's BM_EmptyFrame is the bare loop):
// BM_RunningTrackFrame on plain templates, BM_DayThemeFrame on the game's own content.
//
// Time is per frame (one iteration is one frame of 1/30 s). Counters: allocs_per_frame over
// all measured frames; quiet_frames (no object made, no load requested or delivered) and
// allocs_per_quiet_frame, 0 for the track's own work (with the game's content the physics
// broadphase adds a few node allocations when it re-sorts moved volumes); spawn_frames, the
// frames that requested or received segments or obstacles or made a cloud; save_frames, the
// frames in which a new rank was saved to the save file (left out of the others).
//
// BM_FullTrackFrame is the whole runner scene of the game (run state, run screen, track, rig,
// character) on the Day theme with everything a track carries: ten segments with their
// fishbone lines, power-ups and premium items, barricades, walls, patrols and rolling
// barrels, and a magnet running the whole time (catching and pulling fishbones from every
// lane). The rig runs invincible down the middle. Counters: median_us (the median frame,
// measured per frame with the steady clock), quiet_frames (frames that made no object and
// no request through the loader, as alley-sim counts them) and quiet_frames_with_allocs /
// allocs_per_quiet_frame, caught (fishbones the magnet took).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "character/Character.h"
#include "character/CharacterCollider.h"
#include "character/CharacterInputController.h"
#include "character/CoinMagnet.h"
#include "content/runner/PowerupTemplates.h"
#include "content/runner/RunnerScene.h"
#include "content/scenes/GameScenes.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "platform/app/Application.h"
#include "platform/app/Debug.h"
#include "platform/assets/Addressables.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/diagnostics/AllocationCounter.h"
#include "flow/RegistryLoader.h"
#include "flow/RunSetup.h"
#include "progress/PlayerData.h"
#include "content/runner/AlleyTom.h"
#include "content/runner/CharacterRig.h"
#include "content/track/TrackContent.h"
#include "track/AllLaneObstacle.h"
#include "track/Coin.h"
#include "track/Missile.h"
#include "track/PatrollingObstacle.h"
#include "track/SimpleBarricade.h"
#include "track/ThemeData.h"
#include "track/ThemeDatabase.h"
#include "track/TrackManager.h"
#include "track/TrackSpawner.h"
#include "track/TrackSegment.h"

using namespace engine;

namespace {

class Host final : public Behaviour {
  ENGINE_COMPONENT(Host)
};

void MakeSegment(const std::string& name, float length, int points, std::vector<float> slots,
                 const std::vector<std::string>& obstacles) {
  GameObject* root = GameObject::CreateTemplate(name);
  auto* seg = root->AddComponent<TrackSegment>();
  GameObject* path = GameObject::Create("Path", root->transform());
  for (int i = 0; i < points; ++i) {
    GameObject* p = GameObject::Create("Point", path->transform());
    p->transform()->setLocalPosition({0, 0, length * static_cast<float>(i) / static_cast<float>(points - 1)});
  }
  seg->pathParent = path->transform();
  seg->obstaclePositions = std::move(slots);
  for (const auto& o : obstacles) seg->possibleObstacles.emplace_back(o);
  Addressables::RegisterTemplate(name, root);
}

template <class T>
void MakeObstacle(const std::string& name) {
  GameObject* root = GameObject::CreateTemplate(name);
  root->setLayer(9);
  root->AddComponent<T>();
  Addressables::RegisterTemplate(name, root);
}

struct Runner {
  std::string dataDir;
  TrackManager* track = nullptr;

  // `gameContent`: the game's Day theme, obstacles, character and rig instead of the bare
  // templates made here.
  explicit Runner(bool gameContent = false) {
    Debug::SetEchoToStderr(false);
    dataDir = (std::filesystem::temp_directory_path() / "alley-bench-track-XXXXXX").string();
    if (!::mkdtemp(dataDir.data())) dataDir = std::filesystem::temp_directory_path().string();
    Application::SetPersistentDataPath(dataDir);

    if (gameContent) {
      TrackContent::Register();
      AlleyTom::Register();
      CharacterRig::Parts rig = CharacterRig::Build();
      GameObject* trackObj = GameObject::Create("TrackManager");
      track = trackObj->AddComponent<TrackManager>();
      trackObj->AddComponent<TrackSpawner>();
      track->characterController = rig.controller;
      track->minSpeed = 6.0f;
      track->maxSpeed = 12.0f;
      track->parallaxRoot = GameObject::Create("Clouds")->transform();
      track->invincible = true;  // keeps running without input
      trackObj->SetActive(false);
    } else {
      BuildBare();
    }

    RegistryLoader::CreatePlayerData();
    Engine& e = Engine::current();
    for (int i = 0; i < 5 && !ThemeDatabase::loaded(); ++i) e.Frame(1 / 30.f);
    track->setTrackSeed(1234);
    Host* host = GameObject::Create("Host")->AddComponent<Host>();
    host->StartCoroutine(RunSetup::Begin(track));
    for (int i = 0; i < 400 && !track->isMoving(); ++i) e.Frame(1 / 30.f);
  }

  // Two plain templates of each length with every obstacle kind, a one-cloud sky, a bare rig.
  void BuildBare() {
    MakeObstacle<SimpleBarricade>("Barrier");
    MakeObstacle<AllLaneObstacle>("Wall");
    MakeObstacle<PatrollingObstacle>("Patrol");
    MakeObstacle<Missile>("Missile");
    const std::vector<std::string> all = {"Barrier", "Wall", "Patrol", "Missile"};
    MakeSegment("Short", 10.0f, 5, {0.5f}, all);
    MakeSegment("Long", 20.0f, 9, {0.3f, 0.8f}, all);

    GameObject* fish = GameObject::CreateTemplate("Fishbone");
    fish->AddComponent<Coin>();
    GameObject* cloud = GameObject::CreateTemplate("Cloud");
    GameObject* model = GameObject::CreateTemplate("Alley Tom");
    model->AddComponent<Character>()->characterName = "Alley Tom";
    Addressables::RegisterTemplate("Alley Tom", model);

    auto theme = std::make_unique<ThemeData>("Day");
    theme->themeName = "Day";
    theme->collectiblePrefab = fish;
    theme->cloudPrefabs = {cloud};
    theme->zones.push_back({200, {AssetReference("Short"), AssetReference("Long")}});
    theme->zones.push_back({300, {AssetReference("Long"), AssetReference("Short")}});
    Addressables::Register<ThemeData>("Day", std::move(theme), {"themeData"});

    GameObject* rig = GameObject::Create("CharacterRig");
    auto* controller = rig->AddComponent<CharacterInputController>();
    auto* body = GameObject::Create("Body", rig->transform())->AddComponent<CharacterCollider>();
    body->controller = controller;
    controller->characterCollider = body;

    GameObject* trackObj = GameObject::Create("TrackManager");
    track = trackObj->AddComponent<TrackManager>();
    trackObj->AddComponent<TrackSpawner>();
    track->characterController = controller;
    track->parallaxRoot = GameObject::Create("Clouds")->transform();
    trackObj->SetActive(false);

  }

  ~Runner() {
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }
};

void RunningFrames(benchmark::State& state, bool gameContent) {
  Engine e;
  Runner runner(gameContent);
  if (!runner.track->isMoving()) {
    state.SkipWithError("the run did not start");
    return;
  }
  // Warm-up: a minute of running, so lists, pools and caches are at their steady sizes.
  for (int i = 0; i < 30 * 60; ++i) e.Frame(1 / 30.f);

  uint64_t allocs = 0, quietAllocs = 0;
  int64_t frames = 0, quietFrames = 0, spawnFrames = 0, saveFrames = 0;
  for (auto _ : state) {
    const size_t objectsBefore = ObjectRegistry::liveCount();
    const int32_t requestedBefore = runner.track->spawner()->spawnedSegments();
    const size_t pendingBefore = Addressables::pendingCount();
    const int32_t rankBefore = PlayerData::instance()->rank;
    const uint64_t before = AllocationCounter::count();
    e.Frame(1 / 30.f);
    const uint64_t made = AllocationCounter::count() - before;
    allocs += made;
    ++frames;
    if (PlayerData::instance()->rank != rankBefore) {
      // A new rank is saved at once: the save file is written (every 300 units).
      ++saveFrames;
      continue;
    }
    // Every object the track makes comes through the loader (segments, obstacles) or is a
    // cloud (which raises the live count): a frame with no request waiting before or after
    // it and no more objects made none.
    const bool spawned = ObjectRegistry::liveCount() > objectsBefore ||
                         runner.track->spawner()->spawnedSegments() != requestedBefore || pendingBefore != 0 ||
                         Addressables::pendingCount() != 0;
    if (spawned) {
      ++spawnFrames;
    } else {
      ++quietFrames;
      quietAllocs += made;
    }
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
  state.counters["quiet_frames"] = static_cast<double>(quietFrames);
  state.counters["allocs_per_quiet_frame"] =
      quietFrames ? static_cast<double>(quietAllocs) / static_cast<double>(quietFrames) : 0.0;
  state.counters["spawn_frames"] = static_cast<double>(spawnFrames);
  state.counters["save_frames"] = static_cast<double>(saveFrames);
  state.counters["distance"] = runner.track->worldDistance();
}
void BM_RunningTrackFrame(benchmark::State& state) { RunningFrames(state, false); }
BENCHMARK(BM_RunningTrackFrame)->Unit(benchmark::kMicrosecond)->Iterations(9000);

// The game's own Day theme, rig and character: road and obstacle volumes in the physics
// world, the character's trigger and shadow ray, renderers (not drawn headless).
void BM_DayThemeFrame(benchmark::State& state) { RunningFrames(state, true); }
BENCHMARK(BM_DayThemeFrame)->Unit(benchmark::kMicrosecond)->Iterations(9000);

// The same scene with the track stopped (steps 1-3 of the step only): the difference to the
// running frame is what moving the track costs.
void BM_StoppedTrackFrame(benchmark::State& state) {
  Engine e;
  Runner runner;
  for (int i = 0; i < 30 * 10; ++i) e.Frame(1 / 30.f);
  runner.track->StopMove();
  for (int i = 0; i < 30; ++i) e.Frame(1 / 30.f);
  uint64_t allocs = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    const uint64_t before = AllocationCounter::count();
    e.Frame(1 / 30.f);
    allocs += AllocationCounter::count() - before;
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
}
BENCHMARK(BM_StoppedTrackFrame)->Unit(benchmark::kMicrosecond);

// ---- the whole runner scene on a full track ----

void BM_FullTrackFrame(benchmark::State& state) {
  Engine e;
  Debug::SetEchoToStderr(false);
  std::string dataDir = (std::filesystem::temp_directory_path() / "alley-bench-full-XXXXXX").string();
  if (!::mkdtemp(dataDir.data())) dataDir = std::filesystem::temp_directory_path().string();
  Application::SetPersistentDataPath(dataDir);
  Screen::SetSize(1080, 1920);
  PlayerData::Create();
  PlayerData::instance()->tutorialDone = true;
  PlayerData::instance()->Save();
  GameScenes::RegisterContent();
  SceneManager::SetBuildList(GameScenes::BuildListWith(RunnerScene::kSceneName, [] {
    RunnerScene::Parts parts = RunnerScene::Build();
    parts.track->setTrackSeed(4321);
    parts.track->invincible = true;
  }));
  SceneManager::LoadScene(RunnerScene::kSceneName);
  TrackManager* track = TrackManager::instance();
  for (int i = 0; i < 400 && track && !track->isMoving(); ++i) e.Frame(1 / 30.f);
  if (!track || !track->isMoving()) {
    state.SkipWithError("the run did not start");
    return;
  }
  // A minute of running for the pools, lists and the physics world to reach their sizes,
  // then a magnet that lasts the whole measurement.
  for (int i = 0; i < 30 * 60; ++i) e.Frame(1 / 30.f);
  CharacterInputController* controller = CharacterInputController::Of(track);
  auto* magnetTemplate = static_cast<GameObject*>(Addressables::Peek(PowerupTemplates::kMagnet));
  auto* magnet = Instantiate(magnetTemplate)->GetComponent<CoinMagnet>();
  magnet->duration = 1e6f;
  controller->UseConsumable(magnet);
  for (int i = 0; i < 30 * 10; ++i) e.Frame(1 / 30.f);

  std::vector<double> us;
  us.reserve(20000);
  int64_t quietFrames = 0, quietWithAllocs = 0;
  uint64_t quietAllocs = 0;
  const int32_t coinsBefore = controller->coins();
  for (auto _ : state) {
    const uint64_t created = ObjectRegistry::createdCount();
    const uint64_t requests = Addressables::requestCount();
    const uint64_t allocs = AllocationCounter::threadCount();
    const auto t0 = std::chrono::steady_clock::now();
    e.Frame(1 / 30.f);
    const auto t1 = std::chrono::steady_clock::now();
    us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    const uint64_t made = AllocationCounter::threadCount() - allocs;
    if (ObjectRegistry::createdCount() == created && Addressables::requestCount() == requests) {
      ++quietFrames;
      quietAllocs += made;
      if (made > 0) ++quietWithAllocs;
    }
  }
  std::sort(us.begin(), us.end());
  state.counters["median_us"] = us.empty() ? 0.0 : us[us.size() / 2];
  state.counters["quiet_frames"] = static_cast<double>(quietFrames);
  state.counters["quiet_frames_with_allocs"] = static_cast<double>(quietWithAllocs);
  state.counters["allocs_per_quiet_frame"] =
      quietFrames ? static_cast<double>(quietAllocs) / static_cast<double>(quietFrames) : 0.0;
  state.counters["caught"] = static_cast<double>(controller->coins() - coinsBefore);
  state.counters["segments"] = static_cast<double>(track->segments().size());
  state.counters["magnet_on"] = magnet && magnet->active() ? 1.0 : 0.0;

  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
}
BENCHMARK(BM_FullTrackFrame)->Unit(benchmark::kMicrosecond)->Iterations(9000);

}  // namespace

BENCHMARK_MAIN();
