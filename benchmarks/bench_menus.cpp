// The screens between runs in the runner scene, headless, in steady state: a frame of the
// loadout (its model turning; also with the missions panel open) and of the result screen,
// each as the whole engine frame and as the UI's own work of a frame (layout, pointers and
// the draw list), with the heap allocations per frame. Warm-up: 10 seconds of frames.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "character/CharacterInputController.h"
#include "content/runner/RunnerScene.h"
#include "content/scenes/GameScenes.h"
#include "flow/GameManager.h"
#include "flow/GameOverState.h"
#include "flow/GameState.h"
#include "flow/LoadoutState.h"
#include "flow/RegistryLoader.h"
#include "menus/MissionUI.h"
#include "platform/app/Application.h"
#include "platform/app/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/diagnostics/AllocationCounter.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UiSystem.h"
#include "progress/PlayerData.h"
#include "track/TrackManager.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 30.0f;
constexpr int kWarmUp = 300;

enum class Screen_ { Loadout, LoadoutMissions, GameOver };

// A fresh data folder for the benchmark's save, removed afterwards.
class Folder {
 public:
  Folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bench-menus-XXXXXX").string();
    if (::mkdtemp(pattern.data())) m_Path = pattern;
  }
  ~Folder() {
    std::error_code ec;
    if (!m_Path.empty()) std::filesystem::remove_all(m_Path, ec);
  }
  const std::string& path() const { return m_Path; }

 private:
  std::string m_Path;
};

template <class F>
bool Until(Engine& e, F done, int maxFrames) {
  for (int i = 0; i < maxFrames && !done(); ++i) e.Frame(kDt);
  return done();
}

// Brings the runner scene to `screen`; false (and an error) when it cannot.
bool Reach(Engine& e, Screen_ screen, benchmark::State& state) {
  GameScenes::RegisterContent();
  RegistryLoader::CreatePlayerData();
  PlayerData::instance()->tutorialDone = true;
  PlayerData::instance()->Save();
  SceneManager::SetBuildList(GameScenes::BuildList());
  SceneManager::LoadScene(RunnerScene::kSceneName);
  auto* loadout = dynamic_cast<LoadoutState*>(GameManager::instance()->FindState("Loadout"));
  if (!loadout || !Until(e, [&] { return loadout->characterModel() != nullptr && !loadout->isLoadingCharacter(); }, 120)) {
    state.SkipWithError(!loadout ? "no loadout" : loadout->isLoadingCharacter() ? "loading" : "idle");
    return false;
  }
  if (screen == Screen_::LoadoutMissions) loadout->OpenMissions();
  if (screen == Screen_::GameOver) {
    loadout->StartGame();
    TrackManager* track = TrackManager::instance();
    auto* game = dynamic_cast<GameState*>(GameManager::instance()->FindState("Game"));
    if (!Until(e, [&] { return track->isMoving(); }, 300)) {
      state.SkipWithError("the run never started");
      return false;
    }
    CharacterInputController::Of(track)->setCurrentLife(0);
    if (!Until(e, [&] { return game->gameOverPopup->activeInHierarchy(); }, 120)) {
      state.SkipWithError("no second-chance popup");
      return false;
    }
    game->GameOver();
  }
  for (int i = 0; i < kWarmUp; ++i) e.Frame(kDt);
  return true;
}

// `uiOnly`: the UI's work of a frame alone (what the animation and render phases ask of it).
void BM_Screen(benchmark::State& state, Screen_ screen, bool uiOnly) {
  Debug::SetEchoToStderr(false);
  Folder folder;
  {
    Engine e;
    Application::SetPersistentDataPath(folder.path());
    Screen::SetSize(1080, 1920);
    if (Reach(e, screen, state)) {
      UiSystem& ui = e.System<UiSystem>();
      auto* loadout = dynamic_cast<LoadoutState*>(GameManager::instance()->FindState("Loadout"));
      const Quaternion turnBefore = loadout->characterModel() ? loadout->characterModel()->transform()->rotation()
                                                              : Quaternion(1, 0, 0, 0);
      uint64_t allocs = 0;
      int64_t frames = 0;
      for (auto _ : state) {
        const uint64_t before = AllocationCounter::threadCount();
        if (uiOnly) {
          ui.Animate(kDt);
          ui.Render();
        } else {
          e.Frame(kDt);
        }
        allocs += AllocationCounter::threadCount() - before;
        ++frames;
      }
      state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
      AState* top = GameManager::instance()->topState();
      std::string label = top ? top->GetName() : "";
      if (screen != Screen_::GameOver && !uiOnly && loadout->characterModel() &&
          loadout->characterModel()->transform()->rotation() == turnBefore)
        label += " (the model did not turn)";
      state.SetLabel(label);
    }
  }
  Debug::SetEchoToStderr(true);
}

BENCHMARK_CAPTURE(BM_Screen, loadout_frame, Screen_::Loadout, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Screen, loadout_ui, Screen_::Loadout, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Screen, loadout_missions_frame, Screen_::LoadoutMissions, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Screen, gameover_frame, Screen_::GameOver, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Screen, gameover_ui, Screen_::GameOver, true)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
