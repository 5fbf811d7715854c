// The mini-scenes' heavy paths.
//
// BM_ScratchStroke: the scratch card's brush on a 1024 x 1024 sprite (brush radius 32 px),
// one headless frame per iteration with the pointer moving 96 px along a zig-zag over the
// card (a fast stroke: one capsule a frame). Counters: box_px_per_s, the pixels the brush
// tests a second (its box); erased_px_per_s, pixels turned transparent a second (falls
// once the card is bare); uploads_per_frame, the texture versions a frame makes (what a
// backend re-uploads), and upload_bytes_per_frame, those at 4 bytes a pixel of the whole
// texture. BM_ScratchStill: the same with the pointer held still (nothing to erase, nothing
// to upload).
//
// BM_RiverAfter10Minutes/kept:K: the endless river scene (the game's own content) after 10
// minutes of simulated riding at 60 frames a second, then measured frame by frame. K = 2
// keeps two tile lengths behind the raft (the scene's setting); K = -1 keeps every tile ever
// laid. Counters: tiles (water and bank tiles alive), objects (game objects and components
// alive), heap_mib (heap in use), allocs_per_frame.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cmath>
#include <string>

#include "content/minis/MiniArt.h"
#include "content/minis/RiverScene.h"
#include "minis/draw.h"
#include "minis/ground.h"
#include "minis/water.h"
#include "platform/app/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/diagnostics/AllocationCounter.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/input/Input.h"
#include "platform/physics2d/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneManager.h"

using namespace engine;

namespace {

constexpr int kSide = 1024;
constexpr int kBrush = 32;

struct Card {
  Engine engine;
  HeadlessBackend backend{engine, 1.0f / 60.0f};
  draw* scratch = nullptr;
  Camera* camera = nullptr;

  Card() {
    Debug::SetEchoToStderr(false);
    Screen::SetSize(1280, 1280);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->setTag("MainCamera");
    camera = cam->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 6;
    cam->transform()->setPosition({0, 0, -10});
    GameObject* go = GameObject::Create("Card");
    go->AddComponent<SpriteRenderer>()->sprite = MiniArt::SpriteOf(MiniArt::ScratchLayer(kSide, kSide), 100);
    go->AddComponent<BoxCollider2D>()->setSize({kSide / 100.0f, kSide / 100.0f});
    scratch = go->AddComponent<draw>();
    scratch->erSize = kBrush;
    backend.Step();
  }
  // The screen point over card pixel (x, y).
  Vector2 Over(float x, float y) const {
    const Vector3 s = camera->WorldToScreenPoint({(x + 0.5f) / 100.0f - kSide / 200.0f, (y + 0.5f) / 100.0f - kSide / 200.0f, 0});
    return {s.x, s.y};
  }
};

void Stroke(benchmark::State& state, bool moving) {
  Card card;
  Input::FeedMousePosition(card.Over(100, 100));
  Input::FeedMouseButton(0, true);
  card.backend.Step();
  const uint32_t v0 = card.scratch->texture()->version();
  const int64_t e0 = card.scratch->erasedPixels();
  const uint64_t a0 = AllocationCounter::count();
  int64_t frames = 0, boxPixels = 0;
  float x = 100, y = 100, dx = 96, dy = 23;
  for (auto _ : state) {
    if (moving) {
      const float nx = x + dx, ny = y + dy;
      if (nx < 40 || nx > kSide - 40) dx = -dx;
      if (ny < 40 || ny > kSide - 40) dy = -dy;
      // The brush's box this frame: the segment's bounds grown by the radius each way.
      boxPixels += static_cast<int64_t>(std::fabs(dx) + 2 * kBrush + 1) * static_cast<int64_t>(std::fabs(dy) + 2 * kBrush + 1);
      x += dx;
      y += dy;
    } else {
      boxPixels += static_cast<int64_t>(2 * kBrush + 1) * (2 * kBrush + 1);
    }
    Input::FeedMousePosition(card.Over(x, y));
    card.backend.Step();
    ++frames;
  }
  const double uploads = static_cast<double>(card.scratch->texture()->version() - v0);
  state.counters["box_px_per_s"] = benchmark::Counter(static_cast<double>(boxPixels), benchmark::Counter::kIsRate);
  state.counters["erased_px_per_s"] =
      benchmark::Counter(static_cast<double>(card.scratch->erasedPixels() - e0), benchmark::Counter::kIsRate);
  state.counters["uploads_per_frame"] = uploads / static_cast<double>(frames);
  state.counters["upload_bytes_per_frame"] = uploads * kSide * kSide * 4 / static_cast<double>(frames);
  state.counters["allocs_per_frame"] =
      static_cast<double>(AllocationCounter::count() - a0) / static_cast<double>(frames);
}

void BM_ScratchStroke(benchmark::State& state) { Stroke(state, true); }
void BM_ScratchStill(benchmark::State& state) { Stroke(state, false); }
BENCHMARK(BM_ScratchStroke)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(BM_ScratchStill)->Unit(benchmark::kMicrosecond)->Iterations(600);

void BM_RiverAfter10Minutes(benchmark::State& state) {
  Debug::SetEchoToStderr(false);
  Engine engine;
  HeadlessBackend backend(engine, 1.0f / 60.0f);
  Screen::SetSize(1280, 720);
  const int kept = static_cast<int>(state.range(0));
  SceneManager::SetBuildList({{RiverScene::kSceneName, [kept] {
                                 RiverScene::Build();
                                 GameObject::Find("River")->GetComponent<water>()->tilesKeptBehind = kept;
                                 GameObject::Find("Banks")->GetComponent<ground>()->tilesKeptBehind = kept;
                               }}});
  SceneManager::LoadScene(RiverScene::kSceneName);
  backend.RunFrames(60 * 600);  // ten minutes of riding
  const water* river = GameObject::Find("River")->GetComponent<water>();
  const ground* banks = GameObject::Find("Banks")->GetComponent<ground>();
  const uint64_t a0 = AllocationCounter::count();
  int64_t frames = 0;
  for (auto _ : state) {
    backend.Step();
    ++frames;
  }
  const struct mallinfo2 heap = mallinfo2();
  state.counters["tiles"] = static_cast<double>(river->trail().size() + banks->trail().size());
  state.counters["objects"] = static_cast<double>(ObjectRegistry::liveCount());
  state.counters["heap_mib"] = static_cast<double>(heap.uordblks) / (1024.0 * 1024.0);
  state.counters["allocs_per_frame"] =
      static_cast<double>(AllocationCounter::count() - a0) / static_cast<double>(frames);
  state.counters["raft_z"] = GameObject::Find("Raft")->transform()->position().z;
}
BENCHMARK(BM_RiverAfter10Minutes)->ArgName("kept")->Arg(2)->Arg(-1)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
