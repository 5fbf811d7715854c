// alley-runner: the game. Opens the window (SDL2 + OpenGL ES 3) on the title screen, or on
// the scene given with --scene; `--headless` runs the same scenes without a window for a
// few seconds of frames and reports what ran.
//
//   alley-runner [--scene NAME] [--list-scenes] [--headless] [--seconds S] [--screenshot]
//                [--size WxH] [--fail-saves] [--help] [--version]
// Each option is described in kHelp below, which is also the manual page alley-runner(6).
//
// Exit status: 0 done, 1 the window or the data folder could not be had (no HOME and no
// XDG_DATA_HOME, or the folder in use by another copy of the game: said on standard error
// and in a message box, before anything is written), 2 wrong arguments (the usage on
// standard error).
//
// The game's own files (the font) come from share/games/alley-runner beside the program's
// games folder when installed, or from share/games/alley-runner in the build folder; the
// game can be started from any folder. The player's files are in the desktop's folders
// (DesktopFolders, set by the window backend); an earlier version's are moved there first.
//
// The entry point is main as SDL wants it: SDL_main.h turns it into SDL_main where SDL's own
// start-up calls the game (Android's activity), and leaves it main on the desktop.
//
// Controls: on the title and the menus the mouse, touches, the arrow keys or d-pad with
// Return / A; Escape (or a gamepad's B) goes back one screen and quits from the title. In
// the runner: swipes or a mouse drag, the arrow keys or WASD, a gamepad; Escape or P pauses.

#include <SDL.h>
#include <SDL_main.h>
#include <getopt.h>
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
#include "content/menus/AppIcon.h"
#include "content/menus/TitleScene.h"
#include "content/scenes/GameScenes.h"
#include "flow/GameManager.h"
#include "menus/DisplaySettings.h"
#include "platform/app/Application.h"
#include "platform/app/Debug.h"
#include "platform/app/Random.h"
#include "platform/app/DesktopFolders.h"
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
#include "progress/DataFolderLock.h"
#include "progress/DataFolderMove.h"
#include "progress/SaveFile.h"
#include "track/TrackManager.h"
#include "AppVersion.h"

using namespace engine;

namespace {

// ---- options ----

// The help is also the manual page: the build turns `alley-runner --help` into
// alley-runner(6) with help2man, so its layout follows help2man's reading (a "Usage:" line,
// option lines that start with a dash, "Heading:" lines).
const char* const kSynopsis = "alley-runner [OPTION]...\n";

const char* const kHelp =
    "Alley Runner: an endless lane runner, a snake game and small interactive scenes.\n"
    "Starts the game in a window on the title screen.\n"
    "\n"
    "Options:\n"
    "      --scene=NAME   start on that scene instead (--list-scenes shows the names)\n"
    "      --list-scenes  print the scenes, one name per line, and exit\n"
    "      --headless     run without a window and print what ran\n"
    "      --seconds=S    windowed: quit after S seconds (0, the default: when the\n"
    "                     window closes); headless: seconds of frames to run (default 3)\n"
    "      --screenshot   windowed: write a screenshot into the data folder before\n"
    "                     quitting\n"
    "      --size=WxH     windowed: the window's size in points, e.g. 1280x720 (default:\n"
    "                     the size and place the window had when the game last closed,\n"
    "                     else 540x960)\n"
    "      --fail-saves   every save fails as on a full disk, to see what the player is\n"
    "                     told (the save file itself is never touched)\n"
    "  -h, --help         show this help and exit\n"
    "      --version      print the version and exit\n"
    "\n"
    "Controls:\n"
    "  Menus              the mouse, touches, or the arrow keys or a d-pad to choose and\n"
    "                     Return or A to press; Escape or B goes back one screen (and\n"
    "                     quits from the title)\n"
    "  Runner             swipe or drag with the mouse, or the arrow keys or WASD: left\n"
    "                     and right change lane, up or Space jumps, down slides; a\n"
    "                     gamepad's stick or d-pad and A; Escape, P or Start pauses\n"
    "  Snake              the left and right arrows or A and D, a stick or d-pad, or\n"
    "                     holding the left or right half of the screen\n"
    "  Anywhere           F11 or Alt+Return: full screen; F12: a screenshot into the\n"
    "                     data folder\n"
    "\n"
    "Files:\n"
    "  $XDG_DATA_HOME/alley-runner/\n"
    "                     the progress (save.bin and its backup save.bin.bak), the\n"
    "                     replays (replays/), the screenshots and alley-runner.lock (held\n"
    "                     while the game runs); ~/.local/share/alley-runner/ when\n"
    "                     XDG_DATA_HOME is not set\n"
    "  $XDG_CONFIG_HOME/alley-runner/settings.json\n"
    "                     the settings (~/.config/alley-runner/ by default)\n"
    "  $XDG_STATE_HOME/alley-runner/window.json\n"
    "                     the window's size, place and full screen state\n"
    "                     (~/.local/state/alley-runner/ by default)\n"
    "\n"
    "The first start of this version moves the files of an earlier version's folder,\n"
    "~/.local/share/AlleyRunner/AlleyRunner/, into these folders.\n"
    "\n"
    "Exit status:\n"
    "  0                  done\n"
    "  1                  the window or the data folder could not be had (no data\n"
    "                     folder, or one in use by another copy of the game)\n"
    "  2                  wrong arguments (the usage on standard error)\n";

struct Options {
  std::string scene;  // empty: the title
  bool listScenes = false;
  bool headless = false;
  bool screenshot = false;
  bool failSaves = false;
  double seconds = -1;  // < 0: not given
  int width = 0, height = 0;  // 0: the backend's default
};

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "alley-runner: %s\nusage: %s(alley-runner --help lists the options)\n", why.c_str(),
               kSynopsis);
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

// Every option as "--name VALUE" and "--name=VALUE" (getopt_long); no plain arguments.
Options ParseOptions(int argc, char** argv) {
  enum : int { kScene = 256, kListScenes, kHeadless, kSeconds, kScreenshot, kSize, kFailSaves, kVersion };
  const option longOptions[] = {
      {"scene", required_argument, nullptr, kScene},       {"list-scenes", no_argument, nullptr, kListScenes},
      {"headless", no_argument, nullptr, kHeadless},       {"seconds", required_argument, nullptr, kSeconds},
      {"screenshot", no_argument, nullptr, kScreenshot},   {"size", required_argument, nullptr, kSize},
      {"fail-saves", no_argument, nullptr, kFailSaves},    {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, kVersion},         {nullptr, 0, nullptr, 0},
  };
  Options o;
  opterr = 0;  // the reasons below, with the usage, instead of getopt's own lines
  int c = 0;
  while ((c = getopt_long(argc, argv, ":h", longOptions, nullptr)) != -1) {
    switch (c) {
      case 'h':
        std::printf("Usage: %s\n%s", kSynopsis, kHelp);
        std::exit(0);
      case kVersion:
        std::printf("alley-runner %s\n", kAppVersion);
        std::exit(0);
      case kScene:
        o.scene = optarg;
        if (o.scene.empty()) Fail("--scene needs a scene's name");
        break;
      case kListScenes: o.listScenes = true; break;
      case kHeadless: o.headless = true; break;
      case kScreenshot: o.screenshot = true; break;
      case kFailSaves: o.failSaves = true; break;
      case kSeconds:
        if (!ParseSeconds(optarg, o.seconds))
          Fail("--seconds takes a number of seconds from 0 to 1e6, not " + std::string(optarg));
        break;
      case kSize:
        if (!ParseSize(optarg, o.width, o.height))
          Fail("--size takes WIDTHxHEIGHT in points (160 to 8192 each), not " + std::string(optarg));
        break;
      case ':': Fail(std::string(argv[optind - 1]) + " needs a value");
      default: {
        const std::string a = argv[optind - 1];
        if (a.rfind("--", 0) == 0 && a.find('=') != std::string::npos)
          Fail(a.substr(0, a.find('=')) + " takes no value");
        Fail("unknown argument " + a);
      }
    }
  }
  if (optind < argc) Fail("unknown argument " + std::string(argv[optind]));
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

void LoadGame(const std::string& scene, const Options& o) {
  // Every start draws its own numbers: a fresh install's first missions, the title's demo
  // run. (Each run's track is seeded again as it begins.)
  Random::InitState(Random::ClockSeed());
  if (o.failSaves)
    SaveFile::SetStageHook([](SaveFile::Stage stage) {
      if (stage != SaveFile::Stage::WriteTemp) return true;
      errno = ENOSPC;  // what a full disk answers the write
      return false;
    });
  // The music and effects render on worker threads while the first screens come up.
  GameAudio::PrepareSounds();
  GameScenes::RegisterContent();
  SceneManager::SetBuildList(GameScenes::BuildList());
  SceneManager::LoadScene(scene);
}

// ---- headless ----

int RunHeadless(const std::string& scene, const Options& o) {
  const double seconds = o.seconds < 0 ? 3.0 : o.seconds;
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
  LoadGame(scene, o);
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

// The files an earlier version kept in SDL's folder (~/.local/share/AlleyRunner/AlleyRunner)
// move into the desktop's folders the backend chose; the game then reads the folders the
// move leaves its save and settings in (the earlier one while a failed move left them there).
void MoveEarlierFolder() {
  const std::string save = "save.bin";
  const DataFolderMove::Names names{
      {DisplaySettings::k_FileName},
      {save, SaveFile::TempPath(save), SaveFile::BackupPath(save), SaveFile::BackupTempPath(save)}};
  const std::string earlier = DesktopFolders::PrefPath("AlleyRunner", "AlleyRunner");
  const DataFolderMove::Outcome moved =
      DataFolderMove::Run(earlier, Application::persistentDataPath(), Application::configPath(), names);
  if (!moved.found) return;
  std::printf("alley-runner: moved %d files of the earlier folder %s%s\n", moved.moved, earlier.c_str(),
              moved.dataMoved && moved.settingsMoved ? "" : " (not all of them: the next start tries again)");
  Application::SetPersistentDataPath(moved.dataFolder);
  Application::SetConfigPath(moved.settingsFolder);
}

// The window's icon, drawn as the installed icons are (64 points: what title bars and task
// switchers show; the desktop takes larger ones from the icon theme).
constexpr int kIconSize = 64;

// Why the game cannot start, told on standard error and, where the desktop can show one, in
// a message box (there is no window yet); the exit status.
int CannotStart(const std::string& text) {
  std::fprintf(stderr, "alley-runner: %s\n", text.c_str());
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Alley Runner", text.c_str(), nullptr);
  return 1;
}

int RunWindow(const std::string& scene, const Options& o, std::chrono::steady_clock::time_point start) {
  const double seconds = o.seconds < 0 ? 0.0 : o.seconds;
  const bool screenshot = o.screenshot;
  DataFolderLock lock;  // held until after the engine (and its last save) has gone
  Engine engine;
  // The player's folders, and the data folder to this copy alone, before anything opens or
  // is written.
  std::string why;
  if (!SdlBackend::SetDesktopFolders(why))
    return CannotStart("There is no folder to keep your progress in: " + why +
                       ". Set HOME or XDG_DATA_HOME to start the game.");
  switch (lock.Take(Application::persistentDataPath(), why)) {
    case DataFolderLock::Result::Held: break;
    case DataFolderLock::Result::InUse:
      return CannotStart("The data folder " + Application::persistentDataPath() +
                         " is in use by another copy of the game. Close that one first, then start the game again.");
    case DataFolderLock::Result::Unavailable:
      // The saves tell the player if the folder cannot be written at all.
      Debug::LogWarning("The data folder is not locked (" + why + "): another copy of the game could use it too.");
      break;
  }
  SdlBackendOptions options;
  options.setDataPath = false;  // set above
  if (o.width > 0) {
    options.window.width = o.width;
    options.window.height = o.height;
  }
  // A size given on the command line is for this run only.
  options.rememberWindow = o.width == 0;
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
  backend.window().SetIcon(kIconSize, AppIcon::Paint(kIconSize));
  MoveEarlierFolder();
  LoadGame(scene, o);
  GameObject* keep = GameObject::Create("alley-runner");
  DontDestroyOnLoad(keep);
  keep->AddComponent<FirstFrameReport>()->start = start;
  if (seconds > 0 || screenshot) {
    auto* t = keep->AddComponent<TimedQuit>();
    t->seconds = seconds > 0 ? static_cast<float>(seconds) : 3.0f;
    t->screenshot = screenshot;
    t->backend = &backend;
  }
  std::printf("alley-runner: window open (%dx%d pixels) on the scene %s; data folder %s, settings in %s\n",
              Screen::width(), Screen::height(), scene.c_str(), Application::persistentDataPath().c_str(),
              Application::configPath().c_str());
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
    std::printf("alley-runner: no share/games/%s folder beside the program; the game's files are looked up by name\n",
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
  if (o.headless) return RunHeadless(scene, o);
  return RunWindow(scene, o, start);
}
