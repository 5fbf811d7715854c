// The renderer on a street of 2,000 objects and on the game's runner scene at 1280x720,
// beside an empty frame, in a real window with vsync off:
// median and worst frame time (engine frame + draw + waiting for the rasteriser + swap) with
// the median of each of those phases, draw calls and instances per frame, and heap
// allocations per frame. Run it as the targets assume:
//   LP_NUM_THREADS=2 xvfb-run -a -s '-screen 0 1280x1024x24' build/bench_render
// (LP_NUM_THREADS defaults to 2 here when unset). Targets: median <= 16.7 ms, <= 150 draws.
//
// The scene: 10 segments of 10 units moving towards the camera, each with a road, two
// sidewalks, 6 stripes, 8 houses in three materials, 150 spinning fishbones (cubes) and 24
// obstacles (two meshes, two materials), 191 objects a segment; plus 100 props that each
// own a copy of their material (the worst case for batching), a particle effect, fog, a
// sky, world bending and a UI label. BM_PaintedCanvas: a canvas painted a brush at a time.

#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdlib.h>
#include <string>
#include <vector>

#include "content/audio/GameAudio.h"
#include "content/runner/RunnerScene.h"
#include "content/scenes/GameScenes.h"
#include "content/shapes/PrimitiveMeshes.h"
#include "platform/app/Application.h"
#include "platform/app/Debug.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/diagnostics/AllocationCounter.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdl/detail/GlesRenderer.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/PlayerData.h"
#include "track/TrackManager.h"

using namespace engine;

namespace {

namespace testing_folder {
// A data folder for the runner's save, removed afterwards.
struct Scratch {
  std::string path;
  Scratch() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bench-render-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path = pattern;
  }
  ~Scratch() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};
}  // namespace testing_folder

// Moves the street and spins the fishbones: every transform changes every frame.
class Mover : public Behaviour {
  ENGINE_COMPONENT(Mover)
 public:
  std::vector<Transform*> segments, spinners;
  void Update() override {
    const float dt = Time::deltaTime();
    for (Transform* s : segments) {
      Vector3 p = s->position();
      p.z -= 12.0f * dt;
      if (p.z < -15.0f) p.z += 100.0f;
      s->setPosition(p);
    }
    for (Transform* f : spinners) f->Rotate({0, 180.0f * dt, 0}, true);
    Shader::SetGlobalVector("_Curvature", {0, 0.0015f, 0, 0});
  }
};

MaterialPtr Lit(const Color& c) {
  auto m = Material::Create(ShaderKind::Lit);
  m->setColor(c);
  return m;
}

GameObject* Shape(const MeshPtr& mesh, const MaterialPtr& mat, Transform* parent, const Vector3& pos,
                  const Vector3& scale, int& count) {
  auto* go = GameObject::Create("Shape", parent);
  go->transform()->setLocalPosition(pos);
  go->transform()->setLocalScale(scale);
  go->AddComponent<MeshFilter>(mesh);
  go->AddComponent<MeshRenderer>()->setSharedMaterial(mat);
  ++count;
  return go;
}

int BuildStreet() {
  int count = 0;
  RenderSettings::setFog(true);
  RenderSettings::setFogMode(FogMode::Linear);
  RenderSettings::setFogStartDistance(25);
  RenderSettings::setFogEndDistance(95);
  auto sky = Material::Create(ShaderKind::Sky);
  sky->SetColor("_Tint", Color(0.42f, 0.62f, 0.92f));
  RenderSettings::setSkybox(sky);
  auto* sun = GameObject::Create("Sun");
  sun->transform()->setRotation(math::Euler(50, -35, 0));
  sun->AddComponent<Light>();
  auto* mover = GameObject::Create("Mover")->AddComponent<Mover>();
  const MeshPtr cube = PrimitiveMeshes::Cube(), sphere = PrimitiveMeshes::Sphere(), cyl = PrimitiveMeshes::Cylinder();
  const MaterialPtr road = Lit({0.3f, 0.3f, 0.33f}), walk = Lit({0.7f, 0.7f, 0.65f}), stripe = Lit({1, 1, 1});
  const MaterialPtr bone = Lit({1, 0.85f, 0.2f}), obstA = Lit({0.8f, 0.2f, 0.2f}), obstB = Lit({0.2f, 0.6f, 0.3f});
  const MaterialPtr walls[3] = {Lit({0.7f, 0.35f, 0.3f}), Lit({0.85f, 0.8f, 0.6f}), Lit({0.45f, 0.5f, 0.6f})};
  for (int s = 0; s < 10; ++s) {
    auto* seg = GameObject::Create("Segment");
    seg->transform()->setPosition({0, 0, 10.0f * s});
    Transform* t = seg->transform();
    mover->segments.push_back(t);
    Shape(cube, road, t, {0, -0.1f, 0}, {4.8f, 0.2f, 10}, count);
    Shape(cube, walk, t, {-3.3f, 0.05f, 0}, {1.8f, 0.3f, 10}, count);
    Shape(cube, walk, t, {3.3f, 0.05f, 0}, {1.8f, 0.3f, 10}, count);
    for (int k = 0; k < 3; ++k) {
      Shape(cube, stripe, t, {-0.75f, 0.01f, -3.3f + 3.3f * k}, {0.08f, 0.02f, 2}, count);
      Shape(cube, stripe, t, {0.75f, 0.01f, -3.3f + 3.3f * k}, {0.08f, 0.02f, 2}, count);
    }
    for (int k = 0; k < 8; ++k) {
      const float side = k % 2 ? 1.0f : -1.0f;
      Shape(cube, walls[k % 3], t, {side * 6.2f, 3.0f + k % 3, -3.75f + 2.5f * (k / 2)}, {4, 6.0f + 2 * (k % 3), 2.4f},
            count);
    }
    for (int i = 0; i < 150; ++i) {
      auto* f = Shape(cube, bone, t, {(i % 3 - 1) * 1.5f, 0.6f, -5.0f + (i / 3) * 0.2f}, Vector3(0.25f), count);
      mover->spinners.push_back(f->transform());
    }
    for (int i = 0; i < 24; ++i)
      Shape(i % 2 ? cube : cyl, i % 4 < 2 ? obstA : obstB, t, {(i % 3 - 1) * 1.5f, 0.4f, -4.5f + i * 0.4f},
            {0.8f, 0.8f, 0.2f}, count);
  }
  for (int i = 0; i < 100; ++i) {
    auto* p = Shape(cube, walls[i % 3], nullptr, {(i % 2 ? 4.4f : -4.4f), 0.5f, 2.0f * (i / 2)}, Vector3(0.4f), count);
    p->GetComponent<MeshRenderer>()->material()->setColor(Color(0.2f + 0.008f * i, 0.5f, 0.6f));
  }
  auto* fx = GameObject::Create("Sparkles");
  fx->transform()->setPosition({0, 1, 5});
  auto* ps = fx->AddComponent<ParticleSystem>();
  ps->emission.rateOverTime = 200;
  ps->main.startLifetime = 1.0f;
  ps->main.startSize = 0.2f;
  auto* camGo = GameObject::Create("Camera");
  camGo->setTag("MainCamera");
  camGo->transform()->setPosition({0, 3.6f, -6.5f});
  camGo->transform()->setRotation(math::Euler(17, 0, 0));
  auto* cam = camGo->AddComponent<Camera>();
  cam->clearFlags = CameraClearFlags::Skybox;
  cam->farClipPlane = 140;
  auto* canvas = RectTransform::Create("Canvas");
  canvas->gameObject()->AddComponent<Canvas>();
  auto* label = RectTransform::Create("Label", canvas->transform());
  label->anchorMin = label->anchorMax = {0, 1};
  label->pivot = {0, 1};
  label->sizeDelta = {400, 40};
  auto* text = label->gameObject()->AddComponent<Text>();
  text->text = "Score 12345  x3";
  text->fontSize = 28;
  return count;
}

// The game's own runner scene ("main") with a run under way: a player past the tutorial,
// the track moving (the character runs through obstacles so the run never ends), warmed up
// until the countdown is over and the speed has risen a little.
void StartRunner(const std::string& dataFolder, SdlBackend& backend) {
  Application::SetPersistentDataPath(dataFolder);
  PlayerData::Create();
  PlayerData::instance()->tutorialDone = true;
  PlayerData::instance()->Save();
  GameScenes::RegisterContent();
  SceneManager::SetBuildList(GameScenes::BuildListWith(RunnerScene::kSceneName, [] {
    GameAudio::BuildMusicPlayer();
    RunnerScene::Parts parts = RunnerScene::Build();
    parts.track->setTrackSeed(5);
    parts.track->invincible = true;
  }));
  SceneManager::LoadScene(RunnerScene::kSceneName);
  // The scene's own music player asks for 30 fps: the benchmark draws as fast as it can.
  for (int i = 0; i < 30 * 8; ++i) {
    backend.PumpEvents();
    backend.RunFrame(1.0f / 30);
    backend.Present();
    Application::SetTargetFrameRate(-1);
    Application::SetVSyncCount(0);
  }
}

// llvmpipe on two threads (as on the machines the figures are compared on) and no log echo;
// set before the engine and the window start.
void QuietRasteriser() {
  if (!std::getenv("LP_NUM_THREADS")) setenv("LP_NUM_THREADS", "2", 1);
  Debug::SetEchoToStderr(false);
}

// A 1280x720 window without sound or a data folder, drawing frames as fast as they come.
SdlBackendOptions BenchWindow() {
  Application::SetVSyncCount(0);
  Application::SetTargetFrameRate(-1);
  SdlBackendOptions o;
  o.window.width = 1280;
  o.window.height = 720;
  o.audio = false;
  o.setDataPath = false;
  return o;
}

// Argument 1: the street; 0: an empty frame (clear and present only), for comparison; 2:
// the game's runner scene in a run.
void BM_RenderStreet2000(benchmark::State& state) {
  QuietRasteriser();
  Engine engine;
  SdlBackend backend(engine, BenchWindow());
  if (!backend.ok()) {
    state.SkipWithError(("no window: " + backend.error()).c_str());
    return;
  }
  int objects = 0;
  testing_folder::Scratch data;
  if (state.range(0) == 2) {
    StartRunner(data.path, backend);
    objects = static_cast<int>(ObjectRegistry::liveCount());
  } else if (state.range(0)) {
    objects = BuildStreet();
  } else {
    // The floor under every frame: clear, present and finish with nothing drawn.
    GameObject::Create("Camera")->AddComponent<Camera>()->clearFlags = CameraClearFlags::SolidColor;
  }
  for (int i = 0; i < 30; ++i) {  // warm-up: uploads, glyphs, shader compiles in the driver
    backend.PumpEvents();
    backend.RunFrame(1.0f / 60);
    backend.Present();
  }
  // The runner steps at the game's own rate, the street at 60 per second.
  const float frameTime = state.range(0) == 2 ? 1.0f / 30 : 1.0f / 60;
  // Per frame: the whole frame, and its phases (engine frame, draw submission, waiting for
  // the rasteriser, presenting), each as a median.
  std::vector<double> ms, engineMs, drawMs, rasterMs, presentMs;
  for (auto* v : {&ms, &engineMs, &drawMs, &rasterMs, &presentMs}) v->reserve(4096);
  double draws = 0, drawsMax = 0, instances = 0, triangles = 0;
  const uint64_t allocsBefore = AllocationCounter::count();
  const uint64_t ownBefore = AllocationCounter::threadCount();
  for (auto _ : state) {
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    backend.PumpEvents();
    backend.RunFrame(frameTime);
    const auto t1 = Clock::now();
    glFinish();
    const auto t2 = Clock::now();
    backend.Present();
    const auto t3 = Clock::now();
    const double t = std::chrono::duration<double>(t3 - t0).count();
    state.SetIterationTime(t);
    ms.push_back(t * 1000.0);
    drawMs.push_back(backend.lastDrawSeconds() * 1000.0);
    engineMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count() - drawMs.back());
    rasterMs.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
    presentMs.push_back(std::chrono::duration<double, std::milli>(t3 - t2).count());
    const double d = backend.renderer().stats().drawCalls;
    draws += d;
    drawsMax = std::max(drawsMax, d);
    instances += backend.renderer().stats().instances;
    triangles += backend.renderer().stats().triangles;
  }
  const double frames = static_cast<double>(std::max<size_t>(1, ms.size()));
  const double allocs = static_cast<double>(AllocationCounter::count() - allocsBefore) / frames;
  const double ownAllocs = static_cast<double>(AllocationCounter::threadCount() - ownBefore) / frames;
  auto median = [](std::vector<double>& v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  // Heap allocations per frame in steady state: process-wide, and on the frame thread (the
  // engine, the renderer and the GL calls it makes; the rest is the rasteriser's threads).
  state.counters["allocs_per_frame"] = allocs;
  state.counters["allocs_frame_thread"] = ownAllocs;
  state.counters["objects"] = objects;
  state.counters["width"] = Screen::width();
  state.counters["height"] = Screen::height();
  state.counters["median_ms"] = median(ms);
  state.counters["worst_ms"] = ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end());
  state.counters["engine_ms"] = median(engineMs);
  state.counters["draw_ms"] = median(drawMs);
  state.counters["raster_ms"] = median(rasterMs);
  state.counters["present_ms"] = median(presentMs);
  state.counters["draw_calls"] = draws / frames;
  state.counters["draw_calls_max"] = drawsMax;
  state.counters["instances"] = instances / frames;
  state.counters["triangles"] = triangles / frames;
  state.counters["culled"] = backend.renderer().stats().culled;
}
BENCHMARK(BM_RenderStreet2000)->Arg(1)->Arg(0)->Arg(2)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

// A 1024x1024 canvas painted with a 24x24 brush every frame, as the scratch card is, drawn as
// a sprite at 1280x720: argument 1 sends only the brush's box (the renderer's own way),
// 0 the whole image each change (what writing through the raw pixels asks for). Counters:
// the median frame and the texture pixels sent per frame.
void BM_PaintedCanvas(benchmark::State& state) {
  QuietRasteriser();
  Engine engine;
  SdlBackend backend(engine, BenchWindow());
  if (!backend.ok()) {
    state.SkipWithError(("no window: " + backend.error()).c_str());
    return;
  }
  auto* camGo = GameObject::Create("Camera");
  camGo->transform()->setPosition({0, 0, -10});
  auto* cam = camGo->AddComponent<Camera>();
  cam->orthographic = true;
  cam->orthographicSize = 5;
  cam->clearFlags = CameraClearFlags::SolidColor;
  constexpr int kSize = 1024, kBrush = 24;
  auto tex = Texture2D::Create(kSize, kSize, "Canvas");
  tex->Apply();
  auto* sr = GameObject::Create("Canvas")->AddComponent<SpriteRenderer>();
  sr->sprite = Sprite::Create(tex, Rect(0, 0, kSize, kSize), {0.5f, 0.5f}, 120);
  const bool box = state.range(0) == 1;
  std::vector<double> ms;
  ms.reserve(1024);
  int frame = 0;
  const uint64_t sentBefore = backend.renderer().resources().texturePixelsUploaded();
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    // The brush walks across the canvas, a dab a frame.
    const int x0 = (frame * 7) % (kSize - kBrush), y0 = (frame * 13) % (kSize - kBrush);
    const Color32 ink(static_cast<uint8_t>(frame), 40, 200, 255);
    if (box) {
      for (int y = y0; y < y0 + kBrush; ++y)
        for (int x = x0; x < x0 + kBrush; ++x) tex->SetPixel32(x, y, ink);
    } else {
      Color32* raw = tex->rawData();
      for (int y = y0; y < y0 + kBrush; ++y)
        for (int x = x0; x < x0 + kBrush; ++x) raw[static_cast<size_t>(y) * kSize + x] = ink;
    }
    tex->Apply();
    ++frame;
    backend.PumpEvents();
    backend.RunFrame(1.0f / 60);
    glFinish();
    backend.Present();
    const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(t);
    ms.push_back(t * 1000.0);
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms.empty() ? 0 : ms[ms.size() / 2];
  state.counters["pixels_sent_per_frame"] =
      static_cast<double>(backend.renderer().resources().texturePixelsUploaded() - sentBefore) /
      static_cast<double>(std::max<size_t>(1, ms.size()));
}
BENCHMARK(BM_PaintedCanvas)->Arg(0)->Arg(1)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
