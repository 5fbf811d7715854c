// The frame loop's own cost: behaviour update dispatch, task resumes, heap allocations per
// frame in steady state, and finding an engine service (Engine::System, FindSystem), which
// every physics, audio and render call does.

#include <benchmark/benchmark.h>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/diagnostics/AllocationCounter.h"

using namespace engine;

namespace {

class Ticker : public Behaviour {
  ENGINE_COMPONENT(Ticker)
 public:
  int ticks = 0;
  void Update() override { ++ticks; }
};

class Waiter : public Behaviour {
  ENGINE_COMPONENT(Waiter)
 public:
  int resumes = 0;
  void Start() override { StartCoroutine(Loop()); }
  Task Loop() {
    for (;;) {
      co_await NextFrame();
      ++resumes;
    }
  }
};

// 10,000 objects with one per-frame behaviour each.
void BM_UpdateDispatch(benchmark::State& state) {
  Engine e;
  const int n = 10000;
  for (int i = 0; i < n; ++i) GameObject::Create("o")->AddComponent<Ticker>();
  for (int i = 0; i < 10; ++i) e.Frame(1 / 30.f);  // warm up: started, lists at capacity
  uint64_t allocs = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    uint64_t before = AllocationCounter::count();
    e.Frame(1 / 30.f);
    allocs += AllocationCounter::count() - before;
    ++frames;
  }
  state.counters["ns_per_update"] = benchmark::Counter(
      static_cast<double>(frames) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
}
BENCHMARK(BM_UpdateDispatch)->Unit(benchmark::kMicrosecond);

// 1,000 live tasks waiting for the next frame.
void BM_TaskResume(benchmark::State& state) {
  Engine e;
  const int n = 1000;
  for (int i = 0; i < n; ++i) GameObject::Create("t")->AddComponent<Waiter>();
  for (int i = 0; i < 10; ++i) e.Frame(1 / 30.f);
  uint64_t allocs = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    uint64_t before = AllocationCounter::count();
    e.Frame(1 / 30.f);
    allocs += AllocationCounter::count() - before;
    ++frames;
  }
  state.counters["ns_per_resume"] = benchmark::Counter(
      static_cast<double>(frames) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
}
BENCHMARK(BM_TaskResume)->Unit(benchmark::kMicrosecond);

// An empty frame: what the loop costs with nothing in it.
void BM_EmptyFrame(benchmark::State& state) {
  Engine e;
  for (auto _ : state) e.Frame(1 / 30.f);
}
BENCHMARK(BM_EmptyFrame);

// Services of a few kinds made, then looked up over and over, as engine calls do.
struct ServiceA final : EngineSystem {};
struct ServiceB final : EngineSystem {};
struct ServiceC final : EngineSystem {};
void BM_SystemLookup(benchmark::State& state) {
  Engine e;
  e.System<ServiceA>();
  e.System<ServiceB>();
  e.System<ServiceC>();
  for (auto _ : state) {
    benchmark::DoNotOptimize(&e.System<ServiceA>());
    benchmark::DoNotOptimize(&e.System<ServiceC>());
    benchmark::DoNotOptimize(e.FindSystem<ServiceB>());
  }
}
BENCHMARK(BM_SystemLookup);

}  // namespace

BENCHMARK_MAIN();
