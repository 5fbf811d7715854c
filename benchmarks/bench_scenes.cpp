// The scenes of the title, the menu and the snake: a frame of each in steady state (work and
// heap allocations per frame, after 5 seconds of warm-up), and a scene switch through the
// loading screen from the menu to the snake game.

#include <benchmark/benchmark.h>

#include <string>

#include "content/scenes/GameScenes.h"
#include "platform/app/Application.h"
#include "platform/app/Debug.h"
#include "platform/core/Engine.h"
#include "platform/diagnostics/AllocationCounter.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// The snake steers in a slow circle so that it lives; the other scenes run as they are.
void BM_SceneFrame(benchmark::State& state, const char* scene) {
  Debug::SetEchoToStderr(false);
  Engine e;
  Application::SetPersistentDataPath("/nonexistent-bench-folder");
  Screen::SetSize(1080, 1920);
  GameScenes::RegisterContent();
  SceneManager::SetBuildList(GameScenes::BuildList());
  SceneManager::LoadScene(scene);
  Input::FeedAxis("Horizontal", 0.25f);
  for (int i = 0; i < 300; ++i) e.Frame(kDt);
  uint64_t allocs = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    const uint64_t before = AllocationCounter::threadCount();
    e.Frame(kDt);
    allocs += AllocationCounter::threadCount() - before;
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
  Scene* s = SceneManager::GetActiveScene();
  state.SetLabel(s ? s->name() : "");
  Debug::SetEchoToStderr(true);
}
BENCHMARK_CAPTURE(BM_SceneFrame, title, "Title")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneFrame, menu, "MenuScene")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneFrame, snake, "SnakeScene")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneFrame, snake_parade, "SnakeTailScene")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneFrame, long_snake, "PathSnakeScene")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SceneFrame, breadcrumbs, "BreadcrumbScene")->Unit(benchmark::kMicrosecond);

// From the menu to the snake game through the loading screen: the frames it takes and the
// work of all of them together.
void BM_MenuToSnake(benchmark::State& state) {
  Debug::SetEchoToStderr(false);
  int64_t frames = 0, loads = 0;
  for (auto _ : state) {
    Engine e;
    Screen::SetSize(1080, 1920);
    GameScenes::RegisterContent();
    SceneManager::SetBuildList(GameScenes::BuildList());
    SceneManager::LoadScene("MenuScene");
    e.Frame(kDt);
    auto op = SceneManager::LoadSceneAsync("SnakeScene");
    while (op && !op->isDone()) {
      e.Frame(kDt);
      ++frames;
    }
    ++loads;
  }
  state.counters["frames_per_load"] = static_cast<double>(frames) / static_cast<double>(loads);
  Debug::SetEchoToStderr(true);
}
BENCHMARK(BM_MenuToSnake)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
