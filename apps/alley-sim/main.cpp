// alley-sim: runs the game's real scenes frame by frame, headless by default (or in a real
// window with --window), through the real input path (gestures and script lines are fed to
// engine::Input as the window backend feeds SDL's events), and reports the run: a JSON
// object per frame on request (--trace) and a JSON summary on stdout at the end.
//
// Sections: options; input files; gesture file; trace; the autopilot and the track log; the
// frames; the script host; summary; main.
//
// The frame clock: frame i begins at i / fps seconds; a gesture scripted at time T starts
// (finger down) at the first frame that begins at or after T, moves past the swipe threshold
// on the next frame and lifts on the one after. Gestures never overlap: one that is due
// while another is under way starts when that one has lifted. The clock runs whatever the
// game's time scale, so a paused game still runs out of frames. Frames take the fixed frame
// time in a window too, so a script plays the same there as headless.
//
// Game work per frame is the time of the engine's frame alone (input feeding and trace
// writing are outside it; in a window the frame's drawing is inside it); heap allocations
// are counted the same way, on this thread.
//
// A frame "creates" an object when it makes one (any object bound to a registry slot:
// Instantiate, a new game object or component) or makes a request through Addressables
// (instantiate, load or label): a request is the start of making an object, so the frame
// that makes it counts as a creating frame as well as the one in which the object appears.
// Every other frame is a quiet one (moving, querying, pooling, destroying), and quiet frames
// are to allocate nothing: the summary counts them apart (quietFrames,
// quietFramesWithAllocations, quietAllocations).
//
// Exit status: 0 done; 1 the run failed (a script line failed, the window could not open,
// output could not be written); 2 the command line or an input file is wrong (nothing ran).

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "WavFile.h"
#include "automation/ScriptParser.h"
#include "automation/ScriptRunner.h"
#include "content/audio/GameAudio.h"
#include "bot/RunTally.h"
#include "bot/RunnerBot.h"
#include "bot/TrackAhead.h"
#include "character/CharacterCollider.h"
#include "character/CharacterInputController.h"
#include "character/ConsumableDatabase.h"
#include "content/replay/ReplayScene.h"
#include "content/runner/RunnerScene.h"
#include "content/scenes/GameScenes.h"
#include "flow/GameManager.h"
#include "flow/GameOverState.h"
#include "flow/GameState.h"
#include "flow/LoadoutState.h"
#include "flow/RegistryLoader.h"
#include "platform/app/Application.h"
#include "platform/app/Debug.h"
#include "platform/app/Random.h"
#include "platform/io/FileSystem.h"
#include "platform/assets/Addressables.h"
#include "platform/audio/AudioCapture.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/diagnostics/AllocationCounter.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdl/ScreenshotWriter.h"
#include "platform/sdl/SdlBackend.h"
#include "progress/PlayerData.h"
#include "replay/Replay.h"
#include "replay/ReplayPlayer.h"
#include "replay/RunRecorder.h"
#include "track/TrackManager.h"
#include "track/TrackSegment.h"

using namespace engine;

namespace {

// ---- options ----

const char* const kUsage =
    "usage: alley-sim [--scene NAME] [--seed N] [--seconds S | --frames F] [--fps R]\n"
    "                 [--size WxH] [--data-dir DIR] [--tutorial-done] [--coins N] [--premium N]\n"
    "                 [--theme NAME] [--invincible]\n"
    "                 [--input FILE | --script FILE] [--window] [--trace FILE] [--log]\n"
    "                 [--bot] [--track-log FILE] [--audio-out FILE] [--record FILE | --replay FILE]\n"
    "                 [--help]\n";

const char* const kHelp =
    "Runs one of the game's scenes (the runner, \"main\", by default) headless, frame by frame,\n"
    "and prints a JSON summary of the run. The runner opens on its loadout when a script\n"
    "drives it (the script presses \"Run!\"); without one its run starts at once, as for\n"
    "--input gestures and --bot runs.\n"
    "\n"
    "  --scene NAME      the scene to start in, any of the build list (default main)\n"
    "  --seed N          the run's track seed (default: taken from the clock); also seeds the\n"
    "                    random generator before anything else (a save's new missions, the\n"
    "                    first scene)\n"
    "  --seconds S       run S seconds of frames at the frame rate (default 60)\n"
    "  --frames F        run F frames instead\n"
    "                    (with --script the script decides the length and these only bound it:\n"
    "                    a script still running when they are spent fails)\n"
    "  --fps R           frames per second (default 30)\n"
    "  --size WxH        the screen in pixels (default 1080x1920; with --window the window in\n"
    "                    points, default 540x960)\n"
    "  --data-dir DIR    the persistent data folder (default: a fresh one, removed after)\n"
    "  --tutorial-done   mark the tutorial done in the save before starting\n"
    "  --coins N         give the save N fishbones before starting (0 to 1e9)\n"
    "  --premium N       give the save N premium before starting (0 to 1e9)\n"
    "  --theme NAME      own the theme NAME and select it in the save before starting\n"
    "  --invincible      the track manager's debug switch: obstacles are run through\n"
    "  --input FILE      gestures to make: lines \"SECONDS GESTURE\", GESTURE one of left,\n"
    "                    right, up, down (swipes on the touch screen); # starts a comment\n"
    "  --script FILE     run a UI script (below) instead\n"
    "  --window          run in a real window (SDL and OpenGL ES; needs a display, e.g.\n"
    "                    xvfb-run) at the same fixed frame time\n"
    "  --trace FILE      write one JSON object per frame to FILE (with the frame's game work\n"
    "                    in ms, its heap allocations, the live object count and whether\n"
    "                    it created an object or made an asset request: creating; in the\n"
    "                    runner scene also the run's state, track, character and counters)\n"
    "  --audio-out FILE  write what the mixer put out during the run to FILE, a WAV file\n"
    "                    (16-bit stereo at the mixer's rate), and its length, peak and\n"
    "                    loudness to standard error\n"
    "  --log             echo the game's log lines to standard error\n"
    "  --bot             the autopilot plays the run through the touch screen\n"
    "  --track-log FILE  write one JSON object per line per segment of the run (as the\n"
    "                    character comes near it, the rest at the end): its template, length,\n"
    "                    whether it is mirrored, its obstacles and pickups by kind, lane (0\n"
    "                    left to 2 right as the player sees them) and distance along it\n"
    "  --record FILE     keep the run as a replay in FILE (as the game keeps replays/last.run):\n"
    "                    the last run begun, to its end or as far as it went when the frames\n"
    "                    ran out; 1 when no run was begun\n"
    "  --replay FILE     play the replay in FILE (in the scene \"Replay\"; headless on the\n"
    "                    screen it was recorded on unless --size says otherwise) and print the\n"
    "                    summary with a \"replay\" field: the frames played, whether the run came\n"
    "                    to what the replay says (score, distance, fishbones, premium, lives) and\n"
    "                    the first difference; 1 when it did not, 2 when the file cannot be used.\n"
    "                    Takes none of --scene, --seed, --tutorial-done, --invincible, --coins,\n"
    "                    --premium, --theme, --input, --script, --bot, --record; --frames or\n"
    "                    --seconds only bound it\n"
    "  --help            show this help\n"
    "\n"
    "Summary fields: scene (the active one at the end), frames, medianFrameMs, worstFrameMs,\n"
    "and over the frames after the first 300: measuredFrames, allocationsPerFrame,\n"
    "framesWithAllocations, and among those frames the quiet ones (that neither make an object\n"
    "nor request one through the asset loader): quietFrames, quietFramesWithAllocations,\n"
    "quietAllocations. Started in the runner scene also: score, distance, coins, premium,\n"
    "livesLost, and what the character met: pickups (kind -> count: fishbone, premium, each\n"
    "power-up), powerupsUsed (name -> count), hits (obstacle kind -> count) and death (the\n"
    "record of the hit that took the last life, or null).\n"
    "\n"
    "Exit status: 0 done, 1 the run failed (a script line, the window, writing output, a\n"
    "replay that did not play the same run), 2 a wrong command line or input file (nothing\n"
    "ran).\n";

struct Options {
  std::string scene = RunnerScene::kSceneName;
  bool sceneGiven = false;
  int32_t seed = -1;
  bool seedGiven = false;
  std::optional<double> seconds;
  std::optional<int64_t> frames;
  double fps = 30.0;
  std::optional<std::pair<int, int>> size;
  std::string dataDir;
  bool tutorialDone = false;
  std::optional<int32_t> coins, premium;
  std::string theme;
  bool invincible = false;
  std::string inputFile;
  std::string scriptFile;
  bool window = false;
  std::string traceFile;
  std::string audioOut;
  bool log = false;
  bool bot = false;
  std::string trackLogFile;
  std::string recordFile;
  std::string replayFile;
};

bool ParseInt(const char* s, int64_t lo, int64_t hi, int64_t& out) {
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(s, &end, 10);
  if (errno != 0 || end == s || *end != '\0' || v < lo || v > hi) return false;
  out = v;
  return true;
}

bool ParseDouble(const char* s, double lo, double hi, double& out) {
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(s, &end);
  if (errno != 0 || end == s || *end != '\0' || !std::isfinite(v) || v < lo || v > hi) return false;
  out = v;
  return true;
}

// "WxH" with both from 16 to 16384.
bool ParseSize(const std::string& s, std::pair<int, int>& out) {
  const size_t x = s.find('x');
  if (x == std::string::npos) return false;
  int64_t w = 0, h = 0;
  if (!ParseInt(s.substr(0, x).c_str(), 16, 16384, w) || !ParseInt(s.substr(x + 1).c_str(), 16, 16384, h)) return false;
  out = {static_cast<int>(w), static_cast<int>(h)};
  return true;
}

// Exits with status 2 after the usage line and the reason.
[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "alley-sim: %s\n%s", why.c_str(), kUsage);
  std::exit(2);
}

Options ParseOptions(int argc, char** argv) {
  Options o;
  auto value = [&](int& i) -> const char* {
    if (i + 1 >= argc) Fail(std::string(argv[i]) + " needs a value");
    return argv[++i];
  };
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    int64_t n = 0;
    double d = 0;
    if (a == "--help" || a == "-h") {
      std::printf("%s\n%s\n%s", kUsage, kHelp, automation::ScriptRunner::LanguageHelp().c_str());
      std::exit(0);
    } else if (a == "--scene") {
      o.scene = value(i);
      o.sceneGiven = true;
    } else if (a == "--seed") {
      const char* v = value(i);
      if (!ParseInt(v, INT32_MIN, INT32_MAX, n)) Fail("--seed takes a 32-bit integer, not " + std::string(v));
      o.seed = static_cast<int32_t>(n);
      o.seedGiven = true;
    } else if (a == "--seconds") {
      const char* v = value(i);
      if (!ParseDouble(v, 0.0, 1e6, d)) Fail("--seconds takes a number of seconds from 0 to 1e6, not " + std::string(v));
      o.seconds = d;
    } else if (a == "--frames") {
      const char* v = value(i);
      if (!ParseInt(v, 0, 100000000, n)) Fail("--frames takes a whole number from 0 to 1e8, not " + std::string(v));
      o.frames = n;
    } else if (a == "--fps") {
      const char* v = value(i);
      if (!ParseDouble(v, 1.0, 1000.0, d)) Fail("--fps takes a rate from 1 to 1000, not " + std::string(v));
      o.fps = d;
    } else if (a == "--size") {
      const char* v = value(i);
      std::pair<int, int> s;
      if (!ParseSize(v, s)) Fail("--size takes WIDTHxHEIGHT, each from 16 to 16384, not " + std::string(v));
      o.size = s;
    } else if (a == "--data-dir") {
      o.dataDir = value(i);
      if (o.dataDir.empty()) Fail("--data-dir needs a folder");
    } else if (a == "--tutorial-done") {
      o.tutorialDone = true;
    } else if (a == "--coins" || a == "--premium") {
      const char* v = value(i);
      if (!ParseInt(v, 0, 1000000000, n)) Fail(a + " takes a count from 0 to 1e9, not " + std::string(v));
      (a == "--coins" ? o.coins : o.premium) = static_cast<int32_t>(n);
    } else if (a == "--theme") {
      o.theme = value(i);
      if (o.theme.empty()) Fail("--theme needs a theme's name");
    } else if (a == "--invincible") {
      o.invincible = true;
    } else if (a == "--input") {
      o.inputFile = value(i);
    } else if (a == "--script") {
      o.scriptFile = value(i);
    } else if (a == "--window") {
      o.window = true;
    } else if (a == "--trace") {
      o.traceFile = value(i);
      if (o.traceFile.empty()) Fail("--trace needs a file");
    } else if (a == "--audio-out") {
      o.audioOut = value(i);
      if (o.audioOut.empty()) Fail("--audio-out needs a file");
    } else if (a == "--log") {
      o.log = true;
    } else if (a == "--bot") {
      o.bot = true;
    } else if (a == "--track-log") {
      o.trackLogFile = value(i);
      if (o.trackLogFile.empty()) Fail("--track-log needs a file");
    } else if (a == "--record") {
      o.recordFile = value(i);
      if (o.recordFile.empty()) Fail("--record needs a file");
    } else if (a == "--replay") {
      o.replayFile = value(i);
      if (o.replayFile.empty()) Fail("--replay needs a file");
    } else {
      Fail("unknown argument " + a);
    }
  }
  if (o.seconds && o.frames) Fail("give --seconds or --frames, not both");
  if (!o.inputFile.empty() && !o.scriptFile.empty()) Fail("give --input or --script, not both");
  if (!o.replayFile.empty()) {
    if (o.sceneGiven || o.seedGiven || o.tutorialDone || o.invincible || o.coins || o.premium || !o.theme.empty() ||
        !o.inputFile.empty() || !o.scriptFile.empty() || o.bot || !o.recordFile.empty())
      Fail("--replay plays the run as it was: it takes no --scene, --seed, --tutorial-done, --invincible, --coins, "
           "--premium, --theme, --input, --script, --bot or --record");
    o.scene = ReplayScene::kSceneName;
  }
  return o;
}

// The scene must be in the build list; otherwise the list goes to stderr and the run ends.
void CheckScene(const std::string& name) {
  const std::vector<SceneEntry> list = GameScenes::BuildList();
  for (const SceneEntry& e : list)
    if (e.name == name) return;
  std::fprintf(stderr, "alley-sim: there is no scene named \"%s\"; the scenes are:\n", name.c_str());
  for (const SceneEntry& e : list) std::fprintf(stderr, "  %s\n", e.name.c_str());
  std::exit(2);
}

// ---- input files ----

constexpr size_t kMaxInputBytes = 1 << 20;  // scripts and gesture files are a few kilobytes

const char* FileKind(mode_t m) {
  if (S_ISDIR(m)) return "a folder";
  if (S_ISFIFO(m)) return "a FIFO";
  if (S_ISCHR(m) || S_ISBLK(m)) return "a device";
  if (S_ISSOCK(m)) return "a socket";
  return "not a plain file";
}

// The whole of a regular file of at most kMaxInputBytes. Anything else (a folder, a FIFO, a
// device) is refused before reading: the open does not wait for a FIFO's writer, and the
// kind is checked on what was opened.
std::string ReadInputFile(const std::string& path, const std::string& what) {
  using Status = FileSystem::ReadStatus;
  std::vector<uint8_t> bytes;
  FileSystem::ReadError e;
  if (!FileSystem::ReadAll(path, bytes, e, kMaxInputBytes)) {
    switch (e.status) {
      case Status::NotAFile: Fail("the " + what + " " + path + " is " + e.detail + ", not a regular file");
      case Status::TooLarge: Fail("the " + what + " " + path + " is larger than 1 MiB");
      default: Fail("cannot read the " + what + " " + path + ": " + e.detail);
    }
  }
  return std::string(bytes.begin(), bytes.end());
}

automation::Script ReadScript(const std::string& path) {
  automation::Script script;
  std::vector<automation::ScriptError> errors;
  if (!automation::ScriptParser::Parse(ReadInputFile(path, "script"), script, errors)) {
    for (const automation::ScriptError& e : errors)
      std::fprintf(stderr, "alley-sim: %s:%d: %s\n", path.c_str(), e.line, e.message.c_str());
    std::exit(2);
  }
  return script;
}

// ---- gesture file ----

enum class Gesture { Left, Right, Up, Down };

struct ScriptedGesture {
  double time;  // seconds on the frame clock
  Gesture gesture;
};

std::vector<ScriptedGesture> ReadGestures(const std::string& path) {
  std::istringstream in(ReadInputFile(path, "input file"));
  std::vector<ScriptedGesture> out;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::string when, what, extra;
    if (!(words >> when)) continue;  // blank
    double t = 0;
    const bool ok = (words >> what) && !(words >> extra) && ParseDouble(when.c_str(), 0.0, 1e9, t);
    Gesture g = Gesture::Left;
    bool known = true;
    if (what == "left")
      g = Gesture::Left;
    else if (what == "right")
      g = Gesture::Right;
    else if (what == "up")
      g = Gesture::Up;
    else if (what == "down")
      g = Gesture::Down;
    else
      known = false;
    if (!ok || !known)
      Fail(path + ":" + std::to_string(number) + ": expected \"SECONDS GESTURE\" with GESTURE left, right, up or down");
    out.push_back({t, g});
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const ScriptedGesture& a, const ScriptedGesture& b) { return a.time < b.time; });
  return out;
}

// Feeds one swipe at a time over three frames: down at the screen's centre, moved a tenth
// of the screen width (ten times the detection threshold), lifted.
class SwipeFeeder {
 public:
  explicit SwipeFeeder(std::vector<ScriptedGesture> script) : m_Script(std::move(script)) {}

  // Called before the frame that begins at `clock` seconds.
  void BeforeFrame(double clock) {
    const Vector2 centre(static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f);
    if (m_Step == 0 && m_Next < m_Script.size() && m_Script[m_Next].time <= clock + 1e-9) {
      m_Current = m_Script[m_Next++].gesture;
      Input::FeedTouchDown(0, centre);
      m_Step = 1;
      return;
    }
    if (m_Step == 0) return;
    const float reach = static_cast<float>(Screen::width()) * 0.1f;
    Vector2 d(0.0f);
    switch (m_Current) {
      case Gesture::Left: d = {-reach, 0}; break;
      case Gesture::Right: d = {reach, 0}; break;
      case Gesture::Up: d = {0, reach}; break;
      case Gesture::Down: d = {0, -reach}; break;
    }
    if (m_Step == 1) {
      Input::FeedTouchMove(0, centre + d);
      m_Step = 2;
    } else {
      Input::FeedTouchUp(0, centre + d);
      m_Step = 0;
    }
  }

 private:
  std::vector<ScriptedGesture> m_Script;
  size_t m_Next = 0;
  int m_Step = 0;  // 0 idle, 1 down (move next), 2 moved (lift next)
  Gesture m_Current = Gesture::Left;
};

// ---- trace ----

struct FrameCost {
  double ms = 0;
  uint64_t allocations = 0;
  size_t liveObjects = 0;
  bool creating = false;  // the frame made an object or an asset request (see the top)
};

// Opens the trace for writing. Nothing waits for a FIFO without a reader; a file that cannot
// be opened is a usage error (status 2).
std::FILE* OpenTrace(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    const int e = errno;
    Fail("cannot write the trace file " + path + ": " +
         (e == ENXIO ? std::string("a FIFO with no reader") : std::string(std::strerror(e))));
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* f = ::fdopen(fd, "w");
  if (!f) {
    ::close(fd);
    Fail("cannot write the trace file " + path + ": " + std::strerror(errno));
  }
  return f;
}

void WriteRunnerTrace(std::FILE* f, int64_t frame, double clock, const FrameCost& cost) {
  GameManager* gm = GameManager::instance();
  AState* top = gm ? gm->topState() : nullptr;
  TrackManager* tm = TrackManager::instance();
  CharacterInputController* c = CharacterInputController::Of(tm);
  CharacterCollider* cc = c ? c->characterCollider.get() : nullptr;
  const Vector3 body = cc ? cc->transform()->localPosition() : Vector3(0.0f);
  const Vector3 rig = c ? c->transform()->position() : Vector3(0.0f);
  std::fprintf(f,
               "{\"frame\":%lld,\"time\":%.6f,\"state\":\"%s\",\"timeToStart\":%.6g,\"isMoving\":%s,"
               "\"speed\":%.6g,\"speedRatio\":%.6g,\"worldDistance\":%.6g,\"currentSegmentDistance\":%.6g,"
               "\"score\":%d,\"multiplier\":%d,\"lives\":%d,\"lane\":%d,\"bodyX\":%.6g,\"bodyY\":%.6g,"
               "\"jumping\":%s,\"sliding\":%s,\"coins\":%d,\"premium\":%d,\"segments\":%zu,"
               "\"pastSegments\":%zu,\"x\":%.6g,\"y\":%.6g,\"z\":%.6g,\"workMs\":%.4f,"
               "\"allocations\":%llu,\"liveObjects\":%zu,\"creating\":%s}\n",
               static_cast<long long>(frame), clock, top ? top->GetName().c_str() : "",
               tm ? tm->timeToStart() : -1.0f, tm && tm->isMoving() ? "true" : "false",
               tm ? tm->speed() : 0.0f, tm ? tm->speedRatio() : 0.0f, tm ? tm->worldDistance() : 0.0f,
               tm ? tm->currentSegmentDistance() : 0.0f, tm ? tm->score() : 0, tm ? tm->multiplier() : 0,
               c ? c->currentLife() : 0, c ? c->currentLane() : 0, body.x, body.y,
               c && c->isJumping() ? "true" : "false", c && c->isSliding() ? "true" : "false",
               c ? c->coins() : 0, c ? c->premium() : 0, tm ? tm->segments().size() : size_t{0},
               tm ? tm->pastSegmentCount() : size_t{0}, rig.x, rig.y, rig.z, cost.ms,
               static_cast<unsigned long long>(cost.allocations), cost.liveObjects,
               cost.creating ? "true" : "false");
}

// Any other scene: the frame, the scene and its top state (when it has a state stack).
void WriteSceneTrace(std::FILE* f, int64_t frame, double clock, const FrameCost& cost) {
  Scene* scene = SceneManager::GetActiveScene();
  GameManager* gm = GameManager::instance();
  AState* top = gm ? gm->topState() : nullptr;
  std::fprintf(f,
               "{\"frame\":%lld,\"time\":%.6f,\"scene\":\"%s\",\"state\":\"%s\",\"workMs\":%.4f,"
               "\"allocations\":%llu,\"liveObjects\":%zu,\"creating\":%s}\n",
               static_cast<long long>(frame), clock, scene ? scene->name().c_str() : "",
               top ? top->GetName().c_str() : "", cost.ms, static_cast<unsigned long long>(cost.allocations),
               cost.liveObjects, cost.creating ? "true" : "false");
}

// ---- the autopilot and the track log ----

// Writes each segment once: when it is among the first three ahead of the moving character
// (its obstacles and pickups have long arrived, and the barrels on it have not started
// rolling), or at the end for the ones never come near.
class TrackLog {
 public:
  explicit TrackLog(std::FILE* f) : m_File(f) {}

  void AfterFrame(bool everything) {
    const TrackManager* tm = TrackManager::instance();
    if (!m_File || !tm) return;
    const auto& segments = tm->segments();
    const size_t upTo = everything ? segments.size() : std::min<size_t>(segments.size(), tm->isMoving() ? 3 : 0);
    for (size_t i = 0; i < upTo; ++i)
      if (const TrackSegment* seg = segments[i].get()) Write(*seg, tm->laneOffset);
  }

 private:
  void Write(const TrackSegment& seg, float laneOffset) {
    if (std::find(m_Written.begin(), m_Written.end(), seg.id()) != m_Written.end()) return;
    m_Written.push_back(seg.id());
    TrackAhead::Survey(seg, laneOffset, m_Obstacles, m_Pickups);
    auto list = [](const std::vector<TrackAhead::Item>& items) {
      nlohmann::ordered_json out = nlohmann::ordered_json::array();
      for (const auto& it : items) out.push_back({{"kind", it.kind}, {"lane", it.lane}, {"distance", it.distance}});
      return out;
    };
    const nlohmann::ordered_json line = {{"segment", seg.gameObject()->name()},
                                         {"worldLength", seg.worldLength()},
                                         {"mirrored", seg.transform()->localScale().x < 0},
                                         {"obstacles", list(m_Obstacles)},
                                         {"pickups", list(m_Pickups)}};
    std::fprintf(m_File, "%s\n", line.dump().c_str());
  }

  std::FILE* m_File;
  std::vector<ObjectId> m_Written;
  std::vector<TrackAhead::Item> m_Obstacles, m_Pickups;
};

// The summary's fields on what the character met, each with its leading comma.
std::string PlayFields() {
  const TrackManager* tm = TrackManager::instance();
  const CharacterInputController* c = CharacterInputController::Of(tm);
  const CharacterCollider* body = c ? c->characterCollider.get() : nullptr;
  const RunTally* tally = body ? body->gameObject()->GetComponent<RunTally>() : nullptr;
  using Json = nlohmann::ordered_json;
  Json pickups = Json::object(), used = Json::object(), hits = Json::object();
  if (tally) {
    const RunTally::Counts& n = tally->counts();
    pickups["fishbone"] = n.fishbones;
    pickups["premium"] = n.premium;
    // Every power-up of the registry, met or not.
    for (size_t k = 1; k < RunTally::kKinds; ++k) {
      const Consumable* kind = ConsumableDatabase::GetConsumbale(static_cast<ConsumableType>(k));
      const std::string name = kind ? kind->GetConsumableName() : n.powerupNames[k];
      if (name.empty()) continue;
      pickups[name] = n.powerupsPicked[k];
      used[name] = n.powerupsUsed[k];
    }
    for (const RunTally::Hit& h : n.hits) hits[h.kind.empty() ? h.name : std::string(h.kind)] = h.count;
  }
  Json death = nullptr;
  if (c && body && c->currentLife() <= 0) {
    const CharacterCollider::DeathEvent d = body->deathData();
    death = {{"character", d.character}, {"obstacleType", d.obstacleType}, {"themeUsed", d.themeUsed},
             {"coins", d.coins},         {"premium", d.premium},           {"score", d.score},
             {"worldDistance", d.worldDistance}};
  }
  return ",\"pickups\":" + pickups.dump() + ",\"powerupsUsed\":" + used.dump() + ",\"hits\":" + hits.dump() +
         ",\"death\":" + death.dump();
}

// A fresh data folder, removed when the run is over.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "alley-sim-XXXXXX").string();
    if (::mkdtemp(pattern.data())) m_Path = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    if (!m_Path.empty()) std::filesystem::remove_all(m_Path, ec);
  }
  const std::string& path() const { return m_Path; }

 private:
  std::string m_Path;
};

double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  const size_t mid = v.size() / 2;
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(mid), v.end());
  double m = v[mid];
  if (v.size() % 2 == 0) m = (m + *std::max_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(mid))) / 2;
  return m;
}

constexpr int64_t kWarmUpFrames = 300;

// ---- the frames ----

// Runs frames one at a time, headless or in the window, and keeps the run's figures and the
// trace. Frame() refuses once the frames allowed are spent, the game has quit, the window
// was closed or the trace could not be written.
class Simulation {
 public:
  struct Figures {
    std::vector<double> workMs;
    uint64_t allocationsAfterWarmUp = 0;
    int64_t framesWithAllocations = 0;
    int64_t quietFrames = 0;
    int64_t quietFramesWithAllocations = 0;
    uint64_t quietAllocations = 0;
    int livesLost = 0;
  };

  // `window` may be null (headless); `limit` < 0: no limit; `trace` may be null.
  Simulation(Engine& engine, SdlBackend* window, double fps, int64_t limit, std::FILE* trace, bool runner)
      : m_Engine(engine), m_Window(window), m_Fps(fps), m_Limit(limit), m_Trace(trace), m_Runner(runner) {
    m_Figures.workMs.reserve(static_cast<size_t>(std::clamp<int64_t>(limit, 1024, 10000000)));
  }

  TrackLog* trackLog = nullptr;  // may be null

  double frameSeconds() const { return 1.0 / m_Fps; }
  int64_t frames() const { return m_Frame; }
  double clock() const { return static_cast<double>(m_Frame) / m_Fps; }
  const Figures& figures() const { return m_Figures; }
  const std::string& stopReason() const { return m_Stop; }
  bool traceFailed() const { return m_TraceFailed; }
  bool hasWindow() const { return m_Window != nullptr; }

  // One frame; a PNG of it to `shot` when not empty (window only), else `shotError` says why.
  bool Frame(const std::string& shot = std::string(), std::string* shotError = nullptr) {
    if (!m_Stop.empty()) return false;
    if (m_Limit >= 0 && m_Frame >= m_Limit) return Stop("the run reached its " + std::to_string(m_Limit) + " frames");
    if (Application::quitRequested()) return Stop("the game quit");
    if (m_Window && !m_Window->PumpEvents()) return Stop("the window was closed");

    const float dt = static_cast<float>(1.0 / m_Fps);
    const uint64_t createdBefore = ObjectRegistry::createdCount();
    const uint64_t requestsBefore = Addressables::requestCount();
    const uint64_t allocBefore = AllocationCounter::threadCount();
    const auto t0 = std::chrono::steady_clock::now();
    if (m_Window)
      m_Window->RunFrame(dt);
    else
      m_Engine.Frame(dt);
    const auto t1 = std::chrono::steady_clock::now();
    const uint64_t allocated = AllocationCounter::threadCount() - allocBefore;
    const bool creating = ObjectRegistry::createdCount() != createdBefore ||
                          Addressables::requestCount() != requestsBefore;
    if (m_Window) {
      if (!shot.empty() && shotError) *shotError = WriteShot(shot);
      m_Window->Present();
    }

    const FrameCost cost{std::chrono::duration<double, std::milli>(t1 - t0).count(), allocated,
                         ObjectRegistry::liveCount(), creating};
    Figures& f = m_Figures;
    f.workMs.push_back(cost.ms);
    if (m_Frame >= kWarmUpFrames) {
      f.allocationsAfterWarmUp += allocated;
      if (allocated > 0) ++f.framesWithAllocations;
      if (!creating) {
        ++f.quietFrames;
        f.quietAllocations += allocated;
        if (allocated > 0) ++f.quietFramesWithAllocations;
      }
    }
    TrackManager* tm = TrackManager::instance();
    CharacterInputController* c = CharacterInputController::Of(tm);
    if (c && tm->isLoaded()) {
      if (m_LastLives >= 0 && c->currentLife() < m_LastLives) f.livesLost += m_LastLives - c->currentLife();
      m_LastLives = c->currentLife();
    }
    if (m_Trace) {
      if (m_Runner)
        WriteRunnerTrace(m_Trace, m_Frame, clock(), cost);
      else
        WriteSceneTrace(m_Trace, m_Frame, clock(), cost);
      if (std::ferror(m_Trace)) {
        m_TraceFailed = true;
        ++m_Frame;
        return Stop(std::string("writing the trace failed: ") + std::strerror(errno));
      }
    }
    if (trackLog && m_Runner) trackLog->AfterFrame(false);
    ++m_Frame;
    return true;
  }

 private:
  bool Stop(std::string why) {
    m_Stop = std::move(why);
    return false;
  }

  // Writes the frame just drawn (before it is presented) as a PNG; empty, or why not.
  std::string WriteShot(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
      return path + " is " + std::string(FileKind(st.st_mode)) + ", not a regular file";
    std::vector<uint8_t> rgba;
    const int w = m_Window->window().drawableWidth(), h = m_Window->window().drawableHeight();
    ScreenshotWriter::ReadFramebuffer(w, h, rgba);
    std::string why;
    if (!ScreenshotWriter::WritePng(path, w, h, rgba, &why)) return why;
    return "";
  }

  Engine& m_Engine;
  SdlBackend* m_Window;
  double m_Fps;
  int64_t m_Limit;
  std::FILE* m_Trace;
  bool m_Runner;
  int64_t m_Frame = 0;
  int m_LastLives = -1;
  Figures m_Figures;
  std::string m_Stop;
  bool m_TraceFailed = false;
};

// ---- the script host ----

class SimScriptHost final : public automation::ScriptHost {
 public:
  explicit SimScriptHost(Simulation& sim) : m_Sim(sim) {}
  bool Frame() override { return m_Sim.Frame(); }
  std::string stopReason() const override { return m_Sim.stopReason(); }
  double frameSeconds() const override { return m_Sim.frameSeconds(); }
  std::optional<std::string> topState() const override {
    GameManager* gm = GameManager::instance();
    AState* top = gm ? gm->topState() : nullptr;
    if (!top) return std::nullopt;
    return top->GetName();
  }
  bool hasWindow() const override { return m_Sim.hasWindow(); }
  std::string Shot(const std::string& path) override {
    std::string why;
    if (!m_Sim.Frame(path, &why)) return m_Sim.stopReason();
    return why;
  }

 private:
  Simulation& m_Sim;
};

// ---- summary ----

// `extra`: more fields, each with its leading comma.
void PrintSummary(const Simulation& sim, bool runner, const std::string& extra = std::string()) {
  const Simulation::Figures& f = sim.figures();
  const int64_t measured = std::max<int64_t>(0, static_cast<int64_t>(f.workMs.size()) - kWarmUpFrames);
  const double worst = f.workMs.empty() ? 0.0 : *std::max_element(f.workMs.begin(), f.workMs.end());
  Scene* scene = SceneManager::GetActiveScene();
  std::printf("{\"scene\":\"%s\",\"frames\":%zu,", scene ? scene->name().c_str() : "", f.workMs.size());
  if (runner) {
    TrackManager* tm = TrackManager::instance();
    CharacterInputController* c = CharacterInputController::Of(tm);
    std::printf("\"score\":%d,\"distance\":%.3f,\"coins\":%d,\"premium\":%d,\"livesLost\":%d%s,",
                tm ? tm->score() : 0, tm ? static_cast<double>(tm->worldDistance()) : 0.0, c ? c->coins() : 0,
                c ? c->premium() : 0, f.livesLost, PlayFields().c_str());
  }
  std::printf(
      "\"medianFrameMs\":%.4f,\"worstFrameMs\":%.4f,\"measuredFrames\":%lld,"
      "\"allocationsPerFrame\":%.4f,\"framesWithAllocations\":%lld,\"quietFrames\":%lld,"
      "\"quietFramesWithAllocations\":%lld,\"quietAllocations\":%llu%s}\n",
      Median(f.workMs), worst, static_cast<long long>(measured),
      measured > 0 ? static_cast<double>(f.allocationsAfterWarmUp) / static_cast<double>(measured) : 0.0,
      static_cast<long long>(f.framesWithAllocations), static_cast<long long>(f.quietFrames),
      static_cast<long long>(f.quietFramesWithAllocations), static_cast<unsigned long long>(f.quietAllocations),
      extra.c_str());
}

// The summary's "replay" field: what was played and whether it came to the same run.
std::string ReplayField(const ReplayPlayer* player) {
  using Json = nlohmann::ordered_json;
  if (!player) return ",\"replay\":null";
  const Replay::Outcome& want = player->replay().outcome;
  const Json recorded = {{"score", want.score}, {"distance", want.distance}, {"coins", want.coins},
                         {"premium", want.premium}, {"lives", want.lives}};
  const bool ended = player->phase() == ReplayPlayer::Phase::Ended;
  const Json field = {{"frames", player->framesPlayed()},
                      {"recordedFrames", player->replay().frameCount()},
                      {"ended", ended},
                      {"matched", ended && player->matched()},
                      {"difference", ended ? player->difference() : std::string("the replay did not play to its end")},
                      {"recorded", recorded}};
  return ",\"replay\":" + field.dump();
}

}  // namespace

// ---- main ----

int main(int argc, char** argv) {
  // Dump lines are read as the script runs (piped into another tool): line by line.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const Options opt = ParseOptions(argc, argv);
  CheckScene(opt.scene);
  // A replay is read whole and checked before anything runs.
  std::optional<Replay> replay;
  if (!opt.replayFile.empty()) {
    replay.emplace();
    std::string why;
    if (!Replay::Read(opt.replayFile, *replay, why)) {
      std::fprintf(stderr, "alley-sim: %s\n", why.c_str());
      return 2;
    }
  }
  std::vector<ScriptedGesture> gestures;
  if (!opt.inputFile.empty()) gestures = ReadGestures(opt.inputFile);
  std::optional<automation::Script> script;
  if (!opt.scriptFile.empty()) script = ReadScript(opt.scriptFile);
  std::FILE* trace = opt.traceFile.empty() ? nullptr : OpenTrace(opt.traceFile);
  std::FILE* trackLogFile = opt.trackLogFile.empty() ? nullptr : std::fopen(opt.trackLogFile.c_str(), "w");
  if (!opt.trackLogFile.empty() && !trackLogFile)
    Fail("cannot write the track log " + opt.trackLogFile + ": " + std::strerror(errno));

  std::optional<TempFolder> fresh;
  std::string dataDir = opt.dataDir;
  if (dataDir.empty()) {
    fresh.emplace();
    dataDir = fresh->path();
    if (dataDir.empty()) {
      std::fprintf(stderr, "alley-sim: cannot make a data folder\n");
      return 1;
    }
  } else {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) Fail("cannot use the data folder " + dataDir + ": " + ec.message());
  }

  const double fps = opt.fps;
  // A script decides the run's length; --frames or --seconds then only bound it.
  const bool bounded = !script || opt.frames || opt.seconds;
  int64_t frames = !bounded     ? -1
                   : opt.frames ? *opt.frames
                                : static_cast<int64_t>(std::llround(opt.seconds.value_or(60.0) * fps));
  // A replay decides its own length: its frames, and time for the run to be set up.
  if (replay && !opt.frames && !opt.seconds) frames = static_cast<int64_t>(replay->frameCount()) + 900;
  const bool runner = opt.scene == RunnerScene::kSceneName || replay;

  Debug::SetEchoToStderr(opt.log);
  int exitCode = 0;
  bool traceReported = false;
  {
    Engine engine;
    std::unique_ptr<SdlBackend> window;
    if (opt.window) {
      SdlBackendOptions wo;
      wo.setDataPath = false;
      wo.verbose = opt.log;
      // Silent as headless: the mixer keeps time without a device, and a machine without
      // one (a CI box under Xvfb) gives no device errors.
      wo.audio = false;
      if (opt.size) {
        wo.window.width = opt.size->first;
        wo.window.height = opt.size->second;
      }
      window = std::make_unique<SdlBackend>(engine, wo);
      if (!window->ok()) {
        std::fprintf(stderr, "alley-sim: the window could not open: %s\n", window->error().c_str());
        return 1;
      }
    } else if (replay && !opt.size) {
      Screen::SetSize(replay->start.screenWidth, replay->start.screenHeight);
    } else {
      Screen::SetSize(opt.size ? opt.size->first : 1080, opt.size ? opt.size->second : 1920);
    }
    Application::SetPersistentDataPath(dataDir);

    // Seeded first: a save made here draws its missions from the seed too.
    if (opt.seedGiven) Random::InitState(opt.seed);
    if (opt.tutorialDone || opt.coins || opt.premium || !opt.theme.empty()) {
      RegistryLoader::CreatePlayerData();  // as the game does at start-up
      PlayerData* pd = PlayerData::instance();
      if (opt.tutorialDone) pd->tutorialDone = true;
      if (opt.coins) pd->coins = *opt.coins;
      if (opt.premium) pd->premium = *opt.premium;
      if (!opt.theme.empty()) {
        auto at = std::find(pd->themes.begin(), pd->themes.end(), opt.theme);
        if (at == pd->themes.end()) at = pd->themes.insert(pd->themes.end(), opt.theme);
        pd->usedTheme = static_cast<int32_t>(at - pd->themes.begin());
      }
      if (!pd->Save()) {
        std::fprintf(stderr, "alley-sim: cannot save in %s: %s\n", dataDir.c_str(),
                     PlayerData::instance()->lastSave().message.c_str());
        return 1;
      }
    }
    GameScenes::RegisterContent();
    const int32_t seed = opt.seed;
    const bool invincible = opt.invincible;
    const bool bot = opt.bot;
    const bool runAtOnce = !script;
    // The runner is built seeded wherever the run goes there from.
    std::vector<SceneEntry> scenes = GameScenes::BuildListWith(RunnerScene::kSceneName, [seed, invincible, bot, runAtOnce] {
      GameAudio::BuildMusicPlayer();  // as the scene's own entry does
      RunnerScene::Parts parts = RunnerScene::BuildAll();
      // Without a script nobody presses "Run!": the run state comes first and starts at once.
      if (runAtOnce) parts.manager->states = {parts.game, parts.loadout, parts.gameOver};
      parts.track->setTrackSeed(seed);
      parts.track->invincible = invincible;
      // The tally hears the body's contacts; the autopilot plays through the touch screen.
      if (CharacterCollider* body = parts.controller->characterCollider.get())
        body->gameObject()->AddComponent<RunTally>()->controller = parts.controller;
      if (bot) {
        auto* autopilot = GameObject::Create("Autopilot")->AddComponent<RunnerBot>();
        autopilot->trackManager = parts.track;
        autopilot->controller = parts.controller;
        autopilot->gameState = parts.game;
      }
    });
    // A replay is watched headless where it stays at its end, and followed on the screen it
    // was recorded on (unless --size asked for another).
    ReplayPlayer* player = nullptr;
    if (replay) {
      ReplayScene::Request request;
      request.path = opt.replayFile;
      request.followRecordedScreen = !opt.window && !opt.size;
      request.realTime = false;  // the sim's frames are not the clock's
      ReplayScene::SetRequest(request);
      for (SceneEntry& e : scenes)
        if (e.name == ReplayScene::kSceneName)
          e.builder = [&player] {
            ReplayScene::Parts parts = ReplayScene::Build();
            parts.player->leaveTo.clear();
            player = parts.player;
            if (CharacterCollider* body = parts.runner.controller->characterCollider.get())
              body->gameObject()->AddComponent<RunTally>()->controller = parts.runner.controller;
          };
    }
    SceneManager::SetBuildList(std::move(scenes));
    // The mixer's output is kept from the first frame (room for the whole run up front, so
    // keeping it adds no allocation to the frames).
    if (!opt.audioOut.empty())
      AudioCapture::Start(frames > 0 ? static_cast<float>(static_cast<double>(frames) / fps) + 1.0f : 120.0f);
    SceneManager::LoadScene(opt.scene);

    Simulation sim(engine, window.get(), fps, frames, trace, runner);
    TrackLog trackLog(trackLogFile);
    sim.trackLog = &trackLog;
    if (script) {
      SimScriptHost host(sim);
      automation::ScriptRunner run(host);
      run.onDump = [](const std::string& line) { std::printf("%s\n", line.c_str()); };
      run.onNote = [&](int line, const std::string& note) {
        std::fprintf(stderr, "alley-sim: %s:%d: %s\n", opt.scriptFile.c_str(), line, note.c_str());
      };
      const automation::ScriptRunner::Result r = run.Run(*script);
      if (!r.ok) {
        std::fprintf(stderr, "alley-sim: %s:%d: %s\n", opt.scriptFile.c_str(), r.line, r.message.c_str());
        exitCode = 1;
      }
    } else if (replay) {
      while (sim.Frame()) {
        const ReplayPlayer::Phase phase = player ? player->phase() : ReplayPlayer::Phase::Failed;
        if (phase == ReplayPlayer::Phase::Ended || phase == ReplayPlayer::Phase::Failed) break;
      }
      if (!player || player->phase() != ReplayPlayer::Phase::Ended || !player->matched()) exitCode = 1;
    } else {
      SwipeFeeder feeder(std::move(gestures));
      while (true) {
        feeder.BeforeFrame(sim.clock());
        if (!sim.Frame()) break;
      }
    }
    // A game that asked to quit hears of it as from a backend's loop.
    if (Application::quitRequested()) engine.SendApplicationQuit();
    if (sim.traceFailed()) {
      std::fprintf(stderr, "alley-sim: %s: %s\n", opt.traceFile.c_str(), sim.stopReason().c_str());
      exitCode = 1;
      traceReported = true;
    }

    if (runner) trackLog.AfterFrame(true);
    if (!opt.recordFile.empty()) {
      if (RunRecorder* recorder = RunRecorder::instance()) recorder->Finish();
      const Replay* recorded = RunRecorder::lastReplay();
      std::string why;
      if (!recorded) {
        std::fprintf(stderr, "alley-sim: no run was begun, so there is nothing to record in %s\n",
                     opt.recordFile.c_str());
        exitCode = 1;
      } else if (!recorded->Write(opt.recordFile, why)) {
        std::fprintf(stderr, "alley-sim: cannot write the replay %s: %s\n", opt.recordFile.c_str(), why.c_str());
        exitCode = 1;
      }
    }
    PrintSummary(sim, runner, replay ? ReplayField(player) : std::string());
    if (replay && player && player->phase() == ReplayPlayer::Phase::Ended && !player->matched())
      std::fprintf(stderr, "alley-sim: the replay did not play the same run: %s\n", player->difference().c_str());
    if (replay && player && player->phase() == ReplayPlayer::Phase::Failed)
      std::fprintf(stderr, "alley-sim: the replay could not be played\n");
    if (!opt.audioOut.empty()) {
      AudioCapture::Stop();
      const std::span<const float> sound = AudioCapture::samples();
      std::string error;
      if (!wav::Write(opt.audioOut, sound, 2, AudioCapture::sampleRate(), error)) {
        std::fprintf(stderr, "alley-sim: writing the sound %s failed: %s\n", opt.audioOut.c_str(), error.c_str());
        exitCode = 1;
      } else {
        const wav::Levels l = wav::Measure(sound, 2, AudioCapture::sampleRate());
        std::fprintf(stderr, "alley-sim: %s: %.2f s of sound, peak %.1f dBFS, RMS %.1f dBFS, %ld samples clipped\n",
                     opt.audioOut.c_str(), l.seconds, l.peakDb, l.rmsDb, l.clipped);
      }
    }
    Scene* scene = SceneManager::GetActiveScene();
    if (runner && scene && scene->name() == RunnerScene::kSceneName && !TrackManager::instance()) {
      std::fprintf(stderr, "alley-sim: the runner scene has no track manager\n");
      exitCode = 1;
    }
  }
  if (trace) {
    // Whatever is still buffered goes out now: a full disk shows here at the latest.
    bool failed = std::fflush(trace) != 0 || std::ferror(trace);
    int error = errno;
    if (std::fclose(trace) != 0 && !failed) {
      failed = true;
      error = errno;
    }
    if (failed && !traceReported) {
      std::fprintf(stderr, "alley-sim: writing the trace %s failed: %s\n", opt.traceFile.c_str(), std::strerror(error));
      exitCode = 1;
    }
  }
  if (trackLogFile) {
    const bool failed = std::fflush(trackLogFile) != 0 || std::ferror(trackLogFile);
    const int error = errno;
    if (std::fclose(trackLogFile) != 0 || failed) {
      std::fprintf(stderr, "alley-sim: writing the track log %s failed: %s\n", opt.trackLogFile.c_str(),
                   std::strerror(failed ? error : errno));
      exitCode = 1;
    }
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "alley-sim: writing to standard output failed: %s\n", std::strerror(errno));
    exitCode = 1;
  }
  return exitCode;
}
