// 2D physics costs: a step with many dynamic bodies resting and rolling on static ground,
// point queries (the drawing scene makes one per frame), and allocations per step and per
// query after warm-up (target 0).

#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/diagnostics/AllocationCounter.h"
#include "platform/physics2d/BoxCollider2D.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/physics2d/detail/Physics2DWorld.h"
#include "platform/physics2d/Rigidbody2D.h"

using namespace engine;

namespace {

// Fills the current engine's world, so an Engine must exist before the call. The ground box is
// centred on y = 0, which puts its top at 0.5.
void Scene(int bodies) {
  GameObject* ground = GameObject::Create("Ground");
  ground->AddComponent<BoxCollider2D>()->setSize(Vector2(200, 1));
  for (int i = 0; i < 20; ++i) {  // static posts the bodies bounce between
    GameObject* post = GameObject::Create("Post");
    // Posts stand at x = -95 to 95; 3 high and centred on y = 2, they start at 0.5, flush with the
    // ground's top.
    post->transform()->setPosition(Vector3(-95 + i * 10.0f, 2, 0));
    post->AddComponent<BoxCollider2D>()->setSize(Vector2(0.5f, 3));
  }
  for (int i = 0; i < bodies; ++i) {
    GameObject* b = GameObject::Create("Ball");
    // Rows hold 60 balls, 3 apart, and each further row starts 1.5 higher: ball 125 is at x = -75,
    // y = 5.
    b->transform()->setPosition(Vector3(-90 + (i % 60) * 3.0f, 2 + (i / 60) * 1.5f, 0));
    auto* rb = b->AddComponent<Rigidbody2D>();
    // Neighbours in a row start in opposite directions, so they meet each other as well as the
    // posts.
    rb->setVelocity(Vector2((i % 2) ? 3.0f : -3.0f, 0));
    b->AddComponent<CircleCollider2D>()->setRadius(0.5f);
  }
}

void BM_Step(benchmark::State& state) {
  Engine e;
  Scene(static_cast<int>(state.range(0)));
  Physics2DWorld& w = e.System<Physics2DWorld>();
  for (int i = 0; i < 200; ++i) w.FixedStep(0.02f);  // warm-up: contacts made, pools grown
  // Read after the warm-up, so building the scene and the first 200 steps stay out of the per-step
  // figure.
  const uint64_t allocs = AllocationCounter::count();
  int64_t steps = 0;
  for (auto _ : state) {
    w.FixedStep(0.02f);
    ++steps;
  }
  state.counters["allocs/step"] =
      static_cast<double>(AllocationCounter::count() - allocs) / static_cast<double>(steps);
}
BENCHMARK(BM_Step)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_PointQuery(benchmark::State& state) {
  Engine e;
  Scene(200);
  Physics2DWorld& w = e.System<Physics2DWorld>();
  for (int i = 0; i < 50; ++i) w.FixedStep(0.02f);
  const uint64_t allocs = AllocationCounter::count();
  int64_t queries = 0, hits = 0;
  for (auto _ : state) {
    // Sweeps x from -95 to 94 in steps of 1, then starts again at query 190.
    const float x = -95 + static_cast<float>(queries % 190);
    // A zero direction makes the ray a point test; y = 0.2 lies inside the ground box.
    hits += Physics2D::Raycast(Vector2(x, 0.2f), Vector2(0, 0)) ? 1 : 0;
    ++queries;
  }
  state.counters["allocs/query"] =
      static_cast<double>(AllocationCounter::count() - allocs) / static_cast<double>(queries);
  state.counters["hit ratio"] = static_cast<double>(hits) / static_cast<double>(queries);
}
BENCHMARK(BM_PointQuery)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
