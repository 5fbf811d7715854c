// alley-runner: the game. Opens the window (SDL2 + OpenGL ES 3) on the title screen, or on
// the scene given with --scene; `--headless` runs the same scenes without a window for a
// few seconds of frames and reports what ran.
//
//   alley-runner [--scene NAME] [--list-scenes] [--headless] [--seconds S] [--screenshot]
//                [--size WxH]
//     --scene NAME   start on that scene of the build list instead of the title
//     --list-scenes  print the build list, one scene name per line, and exit
//     --headless     no window: run frames at the game's frame rate and report
//     --seconds S    windowed: quit after S seconds (0: run until the window closes);
//                    headless: seconds of frames to run (3 by default)
//     --screenshot   windowed: write a screenshot (as F12 does) just before quitting
//     --size WxH     windowed: the window's size in points (540x960, a phone's shape, unless set)
//     --fail-saves   every save fails as on a full disk, to see what the player is told
//                    (the save file itself is never touched)
//
// Exit status: 0 done, 1 the window or the data folder could not be had, 2 wrong arguments
// (the usage on standard error).
//
// The game's own files (the font) come from share/alley-runner beside the program's bin
// folder when installed, or from share/alley-runner in the build folder; the game can be
// started from any folder.
//
// The entry point is main as SDL wants it: SDL_main.h turns it into SDL_main where SDL's own
// start-up calls the game (Android's activity), and leaves it main on the desktop.
//
// Controls: on the title and the menus the mouse, touches, the arrow keys or d-pad with
// Return / A; Escape (or a gamepad's B) goes back one screen and quits from the title. In
// the runner: swipes or a mouse drag, the arrow keys or WASD, a gamepad; Escape or P pauses.

#include <SDL.h>
#include <SDL_main.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "PageScriptHost.h"
#include "character/CharacterInputController.h"
#include "content/audio/GameAudio.h"
#include "content/menus/TitleScene.h"
#include "content/scenes/GameScenes.h"
#include "flow/GameManager.h"
#include "platform/app/Application.h"
#include "platform/app/Debug.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/input/Input.h"
#include "platform/io/FileSystem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/web/WebPage.h"
#include "progress/SaveFile.h"
#include "track/TrackManager.h"

using namespace engine;

namespace {

// ---- options ----

const char* const kUsage =
    "usage: alley-runner [--scene NAME] [--list-scenes] [--headless] [--seconds S] [--screenshot]\n"
    "                    [--size WxH] [--fail-saves] [--help]\n";

const char* const kHelp =
    "Starts the game in a window on the title screen.\n"
    "\n"
    "  --scene NAME    start on that scene instead (--list-scenes shows the names)\n"
    "  --list-scenes   print the build list, one scene name per line\n"
    "  --headless      run without a window and print what ran\n"
    "  --seconds S     windowed: quit after S seconds (0, the default: when the window closes);\n"
    "                  headless: seconds of frames to run (default 3)\n"
    "  --screenshot    windowed: write a screenshot into the data folder before quitting\n"
    "  --size WxH      windowed: the window's size in points, e.g. 1280x720 (default 540x960)\n"
    "  --fail-saves    every save fails as on a full disk, to see what the player is told\n"
    "                  (the save file itself is never touched)\n"
    "  --help          show this help\n";

struct Options {
  std::string scene;  // empty: the title
  bool listScenes = false;
  bool headless = false;
  bool screenshot = false;
  double seconds = -1;  // < 0: not given
  int width = 0, height = 0;  // 0: the backend's default
};

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "alley-runner: %s\n%s", why.c_str(), kUsage);
  std::exit(2);
}

bool ParseSeconds(const char* s, double& out) {
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(s, &end);
  if (errno != 0 || end == s || *end != '\0' || !std::isfinite(v) || v < 0.0 || v > 1e6) return false;
  out = v;
  return true;
}

// "WxH" with each side from 160 to 8192 points.
bool ParseSize(const char* s, int& w, int& h) {
  char* end = nullptr;
  errno = 0;
  const long a = std::strtol(s, &end, 10);
  if (errno != 0 || end == s || *end != 'x') return false;
  const char* second = end + 1;
  const long b = std::strtol(second, &end, 10);
  if (errno != 0 || end == second || *end != '\0') return false;
  if (a < 160 || a > 8192 || b < 160 || b > 8192) return false;
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}

Options ParseOptions(int argc, char** argv) {
  Options o;
  auto value = [&](int& i) -> const char* {
    if (i + 1 >= argc) Fail(std::string(argv[i]) + " needs a value");
    return argv[++i];
  };
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::printf("%s\n%s", kUsage, kHelp);
      std::exit(0);
    } else if (a == "--scene") {
      o.scene = value(i);
    } else if (a == "--list-scenes") {
      o.listScenes = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--screenshot") {
      o.screenshot = true;
    } else if (a == "--fail-saves") {
      SaveFile::SetStageHook([](SaveFile::Stage stage) {
        if (stage != SaveFile::Stage::WriteTemp) return true;
        errno = ENOSPC;  // what a full disk answers the write
        return false;
      });
    } else if (a == "--seconds") {
      const char* v = value(i);
      if (!ParseSeconds(v, o.seconds)) Fail("--seconds takes a number of seconds from 0 to 1e6, not " + std::string(v));
    } else if (a == "--size") {
      const char* v = value(i);
      if (!ParseSize(v, o.width, o.height)) Fail("--size takes WIDTHxHEIGHT in points (160 to 8192 each), not " + std::string(v));
    } else {
      Fail("unknown argument " + a);
    }
  }
  return o;
}

// The build list, one name per line.
void PrintScenes(std::FILE* out) {
  for (const SceneEntry& e : GameScenes::BuildList()) std::fprintf(out, "%s\n", e.name.c_str());
}

// The scene to start on: the title unless --scene names one; an unknown name ends here.
std::string StartScene(const Options& o) {
  if (o.scene.empty()) return TitleScene::kSceneName;
  for (const SceneEntry& e : GameScenes::BuildList())
    if (e.name == o.scene) return o.scene;
  std::fprintf(stderr, "alley-runner: there is no scene named '%s'; the scenes are:\n", o.scene.c_str());
  PrintScenes(stderr);
  std::exit(2);
}

void LoadGame(const std::string& scene) {
  // The music and effects render on worker threads while the first screens come up.
  GameAudio::PrepareSounds();
  GameScenes::RegisterContent();
  SceneManager::SetBuildList(GameScenes::BuildList());
  SceneManager::LoadScene(scene);
}

// ---- headless ----

int RunHeadless(const std::string& scene, double seconds) {
  // Headless there is no platform data folder: the game saves into a scratch one.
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
  LoadGame(scene);
  std::printf("alley-runner: running headless: the scene %s for %.1f s of frames\n", scene.c_str(), seconds);
  // Frames at the rate the game asks for (30 per second when it asks for none).
  while (backend.clock() < seconds - 1e-9 && !Application::quitRequested()) {
    const int rate = Application::targetFrameRate();
    backend.setFrameTime(rate > 0 ? 1.0f / static_cast<float>(rate) : 1.0f / 30.0f);
    backend.Step();
  }
  const Scene* active = SceneManager::GetActiveScene();
  std::printf("alley-runner: %d frames; the scene at the end: %s\n", backend.framesRun(),
              active ? active->name().c_str() : "(none)");
  if (GameManager* gm = GameManager::instance(); gm && gm->topState())
    std::printf("alley-runner: the screen at the end: %s\n", gm->topState()->GetName().c_str());
  if (TrackManager* track = TrackManager::instance(); track && track->isLoaded())
    std::printf("alley-runner: the run covered %.1f m for %d points with %d lives left\n",
                static_cast<double>(track->worldDistance()), track->score(),
                CharacterInputController::Of(track) ? CharacterInputController::Of(track)->currentLife() : 0);
  return 0;
}

// ---- windowed ----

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

// Says once how long the process took to its first frame, and once when every sound has
// been rendered in the background.
class FirstFrameReport : public Behaviour {
  ENGINE_COMPONENT(FirstFrameReport)
 public:
  std::chrono::steady_clock::time_point start;
  bool done = false;
  bool soundsDone = false;
  void LateUpdate() override {
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!done) {
      done = true;
      std::printf("alley-runner: first frame after %.3f s (%.1f ms of it on sounds)\n", s,
                  GameAudio::FrameThreadSeconds() * 1000.0);
    }
    double rendering = 0;
    if (!soundsDone && GameAudio::SoundsReady(&rendering)) {
      soundsDone = true;
      std::printf("alley-runner: every sound rendered after %.3f s (%.0f ms of rendering on %s)\n", s,
                  rendering * 1000.0, Application::workerThreads() > 0 ? "worker threads" : "the frame thread");
    }
  }
};

int RunWindow(const std::string& scene, const Options& o, std::chrono::steady_clock::time_point start) {
  const double seconds = o.seconds < 0 ? 0.0 : o.seconds;
  const bool screenshot = o.screenshot;
  Engine engine;
  SdlBackendOptions options;
  if (o.width > 0) {
    options.window.width = o.width;
    options.window.height = o.height;
  }
  SdlBackend backend(engine, options);
  if (!backend.ok()) {
    std::fprintf(stderr, "alley-runner: the window could not open (%s); try --headless\n", backend.error().c_str());
    return 1;
  }
  // Without a display SDL falls back to drawing off screen: nobody would see the game.
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string chosen = driver ? driver : "";
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if ((chosen == "offscreen" || chosen == "dummy") && !(asked && chosen == asked)) {
    std::fprintf(stderr,
                 "alley-runner: there is no display (SDL could only draw off screen). Run it headless with\n"
                 "  alley-runner --headless\n"
                 "or in a virtual display with\n"
                 "  xvfb-run -a alley-runner\n");
    return 1;
  }
  LoadGame(scene);
  GameObject* keep = GameObject::Create("alley-runner");
  DontDestroyOnLoad(keep);
  keep->AddComponent<FirstFrameReport>()->start = start;
  if (seconds > 0 || screenshot) {
    auto* t = keep->AddComponent<TimedQuit>();
    t->seconds = seconds > 0 ? static_cast<float>(seconds) : 3.0f;
    t->screenshot = screenshot;
    t->backend = &backend;
  }
  std::printf("alley-runner: window open (%dx%d pixels) on the scene %s; data folder %s\n", Screen::width(),
              Screen::height(), scene.c_str(), Application::persistentDataPath().c_str());
  const std::string font = backend.fontPath();
  std::printf("alley-runner: the font: %s\n", font.empty() ? "none (no text is drawn)" : font.c_str());
  // In a web page the page's test hooks run UI scripts (window.alley.script).
  PageScriptHost scripts(backend);
  WebPage::SetScriptHandler([&scripts](const std::string& text) { return scripts.Run(text); });
  std::vector<std::string> names;
  for (const SceneEntry& e : GameScenes::BuildList()) names.push_back(e.name);
  WebPage::SetSceneNames(std::move(names));
  const auto shown = std::chrono::steady_clock::now();
  const int status = backend.Run();
  WebPage::SetScriptHandler(nullptr);
  const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - shown).count();
  if (s > 0)
    std::printf("alley-runner: %d frames in %.1f s (%.1f per second)\n", Time::frameCount(), s, Time::frameCount() / s);
  return status;
}

// Says where the game's own files are read from.
void ReportDataFolder() {
  const std::string& folder = FileSystem::dataFolder();
  if (folder.empty())
    std::printf("alley-runner: no share/%s folder beside the program; the game's files are looked up by name\n",
                SdlBackend::kDataName);
  else
    std::printf("alley-runner: the game's files are in %s\n", folder.c_str());
}

}  // namespace

int main(int argc, char* argv[]) {
  const auto start = std::chrono::steady_clock::now();
  // The status lines are read as the game runs, from a terminal, a pipe or a log file: line
  // by line, never held back until the exit.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const Options o = ParseOptions(argc, argv);
  if (o.listScenes) {
    PrintScenes(stdout);
    return 0;
  }
  const std::string scene = StartScene(o);
  SdlBackend::LocateDataFolder();
  ReportDataFolder();
  if (o.headless) return RunHeadless(scene, o.seconds < 0 ? 3.0 : o.seconds);
  return RunWindow(scene, o, start);
}
