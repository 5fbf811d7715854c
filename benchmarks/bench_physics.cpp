// 3D physics costs on a runner-like track: 300 static triggers (pickups) and 200 static
// solid volumes (obstacles) in three lanes over 300 units, cut into 5 segments.
//   BM_KinematicBoxThroughTrack  the character's box (a trigger on a kinematic body) moved
//                                through the track by its Transform, 1,000 frames of 1/30 s
//                                per iteration: microseconds per frame, allocations per frame
//                                after warm-up (target 0), trigger enters seen
//   BM_OriginShift               all 500 volumes shifted back by 100 units (their segment
//                                roots moved) and the three physics steps after it, minus
//                                three steps without a shift: microseconds per shift
//   BM_SphereOverlap             10,000 lane tests (sphere of 0.4 against the obstacle
//                                layer, results into a fixed buffer): nanoseconds per query
//   BM_ShadowRaycast             10,000 downward rays of 100 units against the obstacle
//                                layer (the character's shadow): nanoseconds per ray
// Figures go to state.counters.

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/diagnostics/AllocationCounter.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/detail/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

using namespace engine;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSegments = 5;
constexpr float kSegmentLength = 60;  // 5 x 60 = 300 units of track
constexpr int kTriggers = 300;
constexpr int kVolumes = 200;
constexpr float kLaneOffset = 1.0f;

class EnterCounter final : public Behaviour {
  ENGINE_COMPONENT(EnterCounter)
 public:
  int enters = 0, exits = 0;
  void OnTriggerEnter(Collider*) override { ++enters; }
  void OnTriggerExit(Collider*) override { ++exits; }
};

struct Track {
  std::vector<Transform*> segments;
  GameObject* box = nullptr;
  EnterCounter* counter = nullptr;
};

// Pickups on layer 8 (trigger spheres), obstacles on layer 9 (solid boxes), spread over the
// lanes and segments like the runner places them.
Track BuildTrack() {
  Track t;
  for (int s = 0; s < kSegments; ++s) {
    GameObject* seg = GameObject::Create("Segment");
    seg->transform()->setPosition({0, 0, s * kSegmentLength});
    t.segments.push_back(seg->transform());
  }
  for (int i = 0; i < kTriggers; ++i) {
    float z = i * (kSegments * kSegmentLength / kTriggers);
    int s = static_cast<int>(z / kSegmentLength);
    GameObject* coin = GameObject::Create("Coin", t.segments[static_cast<size_t>(s)]);
    coin->setLayer(8);
    coin->transform()->setLocalPosition({kLaneOffset * ((i / 7) % 3 - 1), 0.5f, z - s * kSegmentLength});
    auto* sphere = coin->AddComponent<SphereCollider>();
    sphere->setRadius(0.3f);
    sphere->setIsTrigger(true);
  }
  for (int i = 0; i < kVolumes; ++i) {
    float z = 0.75f + i * (kSegments * kSegmentLength / kVolumes);
    int s = static_cast<int>(z / kSegmentLength);
    GameObject* obstacle = GameObject::Create("Obstacle", t.segments[static_cast<size_t>(s)]);
    obstacle->setLayer(9);
    obstacle->transform()->setLocalPosition({kLaneOffset * (i % 3 - 1), 0.5f, z - s * kSegmentLength});
    obstacle->AddComponent<BoxCollider>()->setSize({0.9f, 1, 0.3f});
  }
  t.box = GameObject::Create("CharacterBody");
  auto* box = t.box->AddComponent<BoxCollider>();
  box->setSize({0.5f, 2, 0.5f});
  box->setCenter({0, 1, 0});
  box->setIsTrigger(true);
  t.box->AddComponent<Rigidbody>()->setIsKinematic(true);
  t.counter = t.box->AddComponent<EnterCounter>();
  return t;
}

// The box's place at frame f of a pass: forward at 0.3 units per frame (9 m/s at 30 fps),
// changing lane every 40 frames.
Vector3 BoxAt(int f) { return {kLaneOffset * ((f / 40) % 3 - 1), 0, 0.3f * f}; }

void BM_KinematicBoxThroughTrack(benchmark::State& state) {
  constexpr int kFrames = 1000;
  Engine e;
  Track track = BuildTrack();
  Transform* box = track.box->transform();
  auto pass = [&] {
    for (int f = 0; f < kFrames; ++f) {
      box->setPosition(BoxAt(f));
      e.Frame(1.0f / 30);
    }
  };
  pass();  // warm-up: Bullet's pair and manifold pools, the engine's lists
  track.counter->enters = 0;
  double seconds = 0;
  uint64_t allocations = 0;
  for (auto _ : state) {
    uint64_t a0 = AllocationCounter::count();
    auto t0 = Clock::now();
    pass();
    seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    allocations += AllocationCounter::count() - a0;
  }
  double frames = static_cast<double>(state.iterations()) * kFrames;
  state.counters["us_per_frame"] = seconds * 1e6 / frames;
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
  state.counters["enters_per_pass"] = track.counter->enters / static_cast<double>(state.iterations());
  state.counters["volumes"] = kTriggers + kVolumes;
}
BENCHMARK(BM_KinematicBoxThroughTrack)->Unit(benchmark::kMillisecond);

void BM_OriginShift(benchmark::State& state) {
  Engine e;
  Track track = BuildTrack();
  PhysicsWorld& world = e.System<PhysicsWorld>();
  track.box->transform()->setPosition({0, 0, 100});
  for (int i = 0; i < 10; ++i) e.Frame(1.0f / 30);
  float shift = -100;
  double shifted = 0, idle = 0;
  uint64_t allocations = 0;
  for (auto _ : state) {
    uint64_t a0 = AllocationCounter::count();
    auto t0 = Clock::now();
    for (Transform* seg : track.segments) seg->Translate({0, 0, shift}, true);
    track.box->transform()->Translate({0, 0, shift}, true);
    for (int i = 0; i < 3; ++i) world.FixedStep(0.02f);
    auto t1 = Clock::now();
    allocations += AllocationCounter::count() - a0;
    for (int i = 0; i < 3; ++i) world.FixedStep(0.02f);
    auto t2 = Clock::now();
    shifted += std::chrono::duration<double>(t1 - t0).count();
    idle += std::chrono::duration<double>(t2 - t1).count();
    shift = -shift;  // back and forth keeps the numbers comparable
  }
  double n = static_cast<double>(state.iterations());
  state.counters["us_per_shift"] = (shifted - idle) * 1e6 / n;
  state.counters["us_idle_step"] = idle * 1e6 / (3 * n);
  state.counters["allocs_per_shift"] = static_cast<double>(allocations) / n;
}
BENCHMARK(BM_OriginShift)->Unit(benchmark::kMicrosecond);

void BM_SphereOverlap(benchmark::State& state) {
  constexpr int kQueries = 10000;
  Engine e;
  BuildTrack();
  for (int i = 0; i < 10; ++i) e.Frame(1.0f / 30);
  Collider* hits[8];
  const int obstacles = 1 << 9;
  double seconds = 0;
  uint64_t allocations = 0;
  long found = 0;
  for (auto _ : state) {
    uint64_t a0 = AllocationCounter::count();
    auto t0 = Clock::now();
    for (int q = 0; q < kQueries; ++q) {
      Vector3 p(kLaneOffset * (q % 3 - 1), 0.5f, 0.03f * q);
      found += Physics::OverlapSphereNonAlloc(p, 0.4f, hits, 8, obstacles);
    }
    seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    allocations += AllocationCounter::count() - a0;
  }
  double n = static_cast<double>(state.iterations()) * kQueries;
  benchmark::DoNotOptimize(found);
  state.counters["ns_per_query"] = seconds * 1e9 / n;
  state.counters["allocs_per_query"] = static_cast<double>(allocations) / n;
  state.counters["hit_ratio"] = static_cast<double>(found) / n;
}
BENCHMARK(BM_SphereOverlap)->Unit(benchmark::kMillisecond);

void BM_ShadowRaycast(benchmark::State& state) {
  constexpr int kRays = 10000;
  Engine e;
  BuildTrack();
  for (int i = 0; i < 10; ++i) e.Frame(1.0f / 30);
  double seconds = 0;
  uint64_t allocations = 0;
  long hits = 0;
  RaycastHit hit;
  for (auto _ : state) {
    uint64_t a0 = AllocationCounter::count();
    auto t0 = Clock::now();
    for (int q = 0; q < kRays; ++q) {
      Vector3 from(kLaneOffset * (q % 3 - 1), 2.0f, 0.03f * q);
      hits += Physics::Raycast(from, {0, -1, 0}, hit, 100.0f, 1 << 9);
    }
    seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    allocations += AllocationCounter::count() - a0;
  }
  double n = static_cast<double>(state.iterations()) * kRays;
  state.counters["ns_per_ray"] = seconds * 1e9 / n;
  state.counters["allocs_per_ray"] = static_cast<double>(allocations) / n;
  state.counters["hit_ratio"] = static_cast<double>(hits) / n;
}
BENCHMARK(BM_ShadowRaycast)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
