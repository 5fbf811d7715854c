// alley-runner: the game. Opens the window (SDL2 + OpenGL ES 3) on the runner scene: a run
// starts at once (a tutorial run until the tutorial has been finished once); `--headless`
// runs the same scene without a window for a few seconds of frames and reports the run.
//
//   alley-runner [--headless] [--seconds S] [--screenshot]
//     --seconds S    windowed: quit after S seconds (0: run until the window closes);
//                    headless: seconds of frames to run (3 by default)
//     --screenshot   windowed: write a screenshot (as F12 does) just before quitting
//
// Controls: swipes (or a mouse drag), the arrow keys or WASD (left/right change lane, up or
// space jumps, down slides), a gamepad's d-pad, stick and face buttons; Escape or P pauses.

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "character/CharacterInputController.h"
#include "content/scenes/GameScenes.h"
#include "content/runner/RunnerScene.h"
#include "platform/app/Application.h"
#include "platform/app/Debug.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdl/SdlBackend.h"
#include "track/TrackManager.h"

using namespace engine;

namespace {

void LoadRunner() {
  GameScenes::RegisterContent();
  SceneManager::SetBuildList(GameScenes::BuildList());
  SceneManager::LoadScene(RunnerScene::kSceneName);
}

int RunHeadless(float seconds) {
  // Headless there is no platform data folder: the run saves into a scratch one.
  std::string data = (std::filesystem::temp_directory_path() / "alley-runner-XXXXXX").string();
  if (!::mkdtemp(data.data())) {
    std::fprintf(stderr, "alley-runner: cannot make a data folder\n");
    return 1;
  }
  struct Cleanup {
    std::string path;
    ~Cleanup() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  } cleanup{data};
  Engine engine;
  HeadlessBackend backend(engine);
  Application::SetPersistentDataPath(data);
  LoadRunner();
  std::printf("alley-runner: running headless: the runner scene for %.1f s of frames\n",
              static_cast<double>(seconds));
  backend.RunSeconds(seconds);
  TrackManager* track = TrackManager::instance();
  if (!track) {
    std::fprintf(stderr, "alley-runner: the runner scene has no track manager\n");
    return 1;
  }
  std::printf("alley-runner: %d frames, the run covered %.1f m for %d points with %d lives left (headless)\n",
              backend.framesRun(), static_cast<double>(track->worldDistance()), track->score(),
              track->characterController ? track->characterController->currentLife() : 0);
  return 0;
}

// Quits the window after a set time, taking a screenshot first when asked.
class TimedQuit : public Behaviour {
  ENGINE_COMPONENT(TimedQuit)
 public:
  float seconds = 0;
  bool screenshot = false;
  SdlBackend* backend = nullptr;  // never null while the game runs
  void Update() override {
    if (seconds <= 0 || Time::unscaledTime() < seconds) return;
    if (screenshot && backend) backend->RequestScreenshot();
    Application::Quit();
    seconds = 0;
  }
};

int RunWindow(float seconds, bool screenshot) {
  Engine engine;
  SdlBackend backend(engine);
  if (!backend.ok()) {
    std::fprintf(stderr, "alley-runner: the window could not open (%s); try --headless\n", backend.error().c_str());
    return 1;
  }
  LoadRunner();
  if (seconds > 0 || screenshot) {
    auto* q = GameObject::Create("Timed quit");
    DontDestroyOnLoad(q);
    auto* t = q->AddComponent<TimedQuit>();
    t->seconds = seconds > 0 ? seconds : 3.0f;
    t->screenshot = screenshot;
    t->backend = &backend;
  }
  std::printf("alley-runner: window open (%dx%d pixels); data folder %s\n", Screen::width(), Screen::height(),
              Application::persistentDataPath().c_str());
  return backend.Run();
}

}  // namespace

int main(int argc, char** argv) {
  // The status lines are read as the game runs, from a terminal, a pipe or a log file: line
  // by line, never held back until the exit.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  float seconds = -1;
  bool headless = false, screenshot = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::printf("usage: alley-runner [--headless] [--seconds S] [--screenshot]\n");
      return 0;
    }
    if (std::strcmp(argv[i], "--headless") == 0) headless = true;
    if (std::strcmp(argv[i], "--screenshot") == 0) screenshot = true;
    if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) seconds = std::stof(argv[++i]);
  }
  if (headless) return RunHeadless(seconds < 0 ? 3.0f : seconds);
  return RunWindow(seconds < 0 ? 0.0f : seconds, screenshot);
}
