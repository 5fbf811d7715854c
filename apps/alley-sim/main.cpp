// alley-sim: runs the game's real runner scene headless, frame by frame, through the real
// input path (gestures are fed to the touch screen as swipes), and reports the run: a JSON
// object per frame on request (--trace) and a JSON summary on stdout at the end.
//
// Sections: options; gesture script; trace; the autopilot and the track log; the run;
// summary.
//
// The frame clock: frame i begins at i / fps seconds; a gesture scripted at time T starts
// (finger down) at the first frame that begins at or after T, moves past the swipe threshold
// on the next frame and lifts on the one after. Gestures never overlap: one that is due
// while another is under way starts when that one has lifted. The clock runs whatever the
// game's time scale, so a paused game still runs out of frames.
//
// Game work per frame is the time of the engine's frame alone (input feeding and trace
// writing are outside it); heap allocations are counted the same way, on this thread.
//
// A frame "creates" an object when it makes one (any object bound to a registry slot:
// Instantiate, a new game object or component) or makes a request through Addressables
// (instantiate, load or label): a request is the start of making an object, so the frame
// that makes it counts as a creating frame as well as the one in which the object appears.
// Every other frame is a quiet one (moving, querying, pooling, destroying), and quiet frames
// are to allocate nothing: the summary counts them apart (quietFrames,
// quietFramesWithAllocations, quietAllocations).

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bot/RunTally.h"
#include "bot/RunnerBot.h"
#include "bot/TrackAhead.h"
#include "character/CharacterCollider.h"
#include "character/CharacterInputController.h"
#include "character/ConsumableDatabase.h"
#include "content/scenes/GameScenes.h"
#include "content/runner/RunnerScene.h"
#include "flow/GameManager.h"
#include "flow/GameState.h"
#include "platform/assets/Addressables.h"
#include "platform/app/Application.h"
#include "platform/app/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/diagnostics/AllocationCounter.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneManager.h"
#include "progress/PlayerData.h"
#include "track/TrackManager.h"
#include "track/TrackSegment.h"

using namespace engine;

namespace {

// ---- options ----

const char* const kUsage =
    "usage: alley-sim [--seed N] [--seconds S | --frames F] [--fps R] [--data-dir DIR]\n"
    "                 [--tutorial-done] [--invincible] [--input FILE] [--trace FILE] [--bot]\n"
    "                 [--track-log FILE] [--help]\n";

const char* const kHelp =
    "Runs the runner scene headless, frame by frame, and prints a JSON summary of the run.\n"
    "\n"
    "  --seed N          the run's track seed (default: taken from the clock)\n"
    "  --seconds S       run S seconds of frames at the frame rate (default 60)\n"
    "  --frames F        run F frames instead\n"
    "  --fps R           frames per second (default 30)\n"
    "  --data-dir DIR    the persistent data folder (default: a fresh one, removed after)\n"
    "  --tutorial-done   mark the tutorial done in the save before starting\n"
    "  --invincible      the track manager's debug switch: obstacles are run through\n"
    "  --input FILE      gestures to make: lines \"SECONDS GESTURE\", GESTURE one of left,\n"
    "                    right, up, down (swipes on the touch screen); # starts a comment\n"
    "  --trace FILE      write one JSON object per frame to FILE (with the frame's game work\n"
    "                    in ms, its heap allocations, the live object count and whether\n"
    "                    it created an object or made an asset request: creating)\n"
    "  --bot             the autopilot plays the run through the touch screen\n"
    "  --track-log FILE  write one JSON object per line per segment of the run (as the\n"
    "                    character comes near it, the rest at the end): its template, length,\n"
    "                    whether it is mirrored, its obstacles and pickups by kind, lane (0\n"
    "                    left to 2 right as the player sees them) and distance along it\n"
    "  --help            show this help\n"
    "\n"
    "Summary fields: frames, score, distance, coins, premium, livesLost, medianFrameMs,\n"
    "worstFrameMs, and over the frames after the first 300: measuredFrames,\n"
    "allocationsPerFrame, framesWithAllocations, and among those frames the quiet ones (that\n"
    "neither make an object nor request one through the asset loader): quietFrames,\n"
    "quietFramesWithAllocations, quietAllocations; and what the character met: pickups\n"
    "(kind -> count: fishbone, premium, each power-up), powerupsUsed (name -> count), hits\n"
    "(obstacle kind -> count) and death (the record of the hit that took the last life, or\n"
    "null).\n";

struct Options {
  int32_t seed = -1;
  std::optional<double> seconds;
  std::optional<int64_t> frames;
  double fps = 30.0;
  std::string dataDir;
  bool tutorialDone = false;
  bool invincible = false;
  std::string inputFile;
  std::string traceFile;
  bool bot = false;
  std::string trackLogFile;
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
      std::printf("%s\n%s", kUsage, kHelp);
      std::exit(0);
    } else if (a == "--seed") {
      const char* v = value(i);
      if (!ParseInt(v, INT32_MIN, INT32_MAX, n)) Fail("--seed takes a 32-bit integer, not " + std::string(v));
      o.seed = static_cast<int32_t>(n);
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
    } else if (a == "--data-dir") {
      o.dataDir = value(i);
      if (o.dataDir.empty()) Fail("--data-dir needs a folder");
    } else if (a == "--tutorial-done") {
      o.tutorialDone = true;
    } else if (a == "--invincible") {
      o.invincible = true;
    } else if (a == "--input") {
      o.inputFile = value(i);
    } else if (a == "--trace") {
      o.traceFile = value(i);
    } else if (a == "--bot") {
      o.bot = true;
    } else if (a == "--track-log") {
      o.trackLogFile = value(i);
    } else {
      Fail("unknown argument " + a);
    }
  }
  if (o.seconds && o.frames) Fail("give --seconds or --frames, not both");
  return o;
}

// ---- gesture script ----

enum class Gesture { Left, Right, Up, Down };

struct ScriptedGesture {
  double time;  // seconds on the frame clock
  Gesture gesture;
};

std::vector<ScriptedGesture> ReadScript(const std::string& path) {
  std::ifstream in(path);
  if (!in) Fail("cannot read the input file " + path);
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

void WriteTrace(std::FILE* f, int64_t frame, double clock, const FrameCost& cost) {
  GameManager* gm = GameManager::instance();
  AState* top = gm ? gm->topState() : nullptr;
  TrackManager* tm = TrackManager::instance();
  CharacterInputController* c = tm ? tm->characterController.get() : nullptr;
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

// ---- the autopilot and the track log ----

// Writes each segment once: when it is among the first three ahead of the moving character
// (its obstacles and pickups have long arrived, and the barrels on it have not started
// rolling), or at the end for the ones never come near.
class TrackLog {
 public:
  explicit TrackLog(std::FILE* f) : m_File(f) {}

  void AfterFrame(const TrackManager* tm, bool everything) {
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
std::string PlayFields(const TrackManager* tm, const CharacterInputController* c) {
  const CharacterCollider* body = c ? c->characterCollider.get() : nullptr;
  const RunTally* tally = body ? body->gameObject()->GetComponent<RunTally>() : nullptr;
  nlohmann::ordered_json pickups = nlohmann::ordered_json::object(), used = nlohmann::ordered_json::object(), hits = nlohmann::ordered_json::object();
  if (tally) {
    const RunTally::Counts& n = tally->counts();
    pickups["fishbone"] = n.fishbones;
    pickups["premium"] = n.premium;
    // Every power-up of the registry, met or not.
    for (size_t k = 1; k < RunTally::kKinds; ++k) {
      const Consumable* kind = ConsumableDatabase::GetConsumbale(static_cast<ConsumableType>(k));
      std::string name = kind ? kind->GetConsumableName() : n.powerupNames[k];
      if (name.empty()) continue;
      pickups[name] = n.powerupsPicked[k];
      used[name] = n.powerupsUsed[k];
    }
    for (const RunTally::Hit& h : n.hits) hits[h.kind.empty() ? h.name : std::string(h.kind)] = h.count;
  }
  nlohmann::ordered_json death = nullptr;
  if (c && body && c->currentLife() <= 0) {
    const CharacterCollider::DeathEvent d = body->deathData();
    death = {{"character", d.character}, {"obstacleType", d.obstacleType}, {"themeUsed", d.themeUsed},
             {"coins", d.coins},         {"premium", d.premium},           {"score", d.score},
             {"worldDistance", d.worldDistance}};
  }
  (void)tm;
  return ",\"pickups\":" + pickups.dump() + ",\"powerupsUsed\":" + used.dump() + ",\"hits\":" + hits.dump() +
         ",\"death\":" + death.dump();
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  const size_t mid = v.size() / 2;
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(mid), v.end());
  double m = v[mid];
  if (v.size() % 2 == 0) m = (m + *std::max_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(mid))) / 2;
  return m;
}

constexpr int64_t kWarmUpFrames = 300;

}  // namespace

int main(int argc, char** argv) {
  const Options opt = ParseOptions(argc, argv);
  std::vector<ScriptedGesture> script;
  if (!opt.inputFile.empty()) script = ReadScript(opt.inputFile);
  std::FILE* trace = nullptr;
  if (!opt.traceFile.empty()) {
    trace = std::fopen(opt.traceFile.c_str(), "w");
    if (!trace) Fail("cannot write the trace file " + opt.traceFile);
  }
  std::FILE* trackLogFile = nullptr;
  if (!opt.trackLogFile.empty()) {
    trackLogFile = std::fopen(opt.trackLogFile.c_str(), "w");
    if (!trackLogFile) Fail("cannot write the track log " + opt.trackLogFile);
  }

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
  const float dt = static_cast<float>(1.0 / fps);
  const int64_t frames = opt.frames ? *opt.frames
                                    : static_cast<int64_t>(std::llround(opt.seconds.value_or(60.0) * fps));

  Debug::SetEchoToStderr(false);
  int exitCode = 0;
  {
    Engine engine;
    Application::SetPersistentDataPath(dataDir);
    Screen::SetSize(1080, 1920);

    // ---- the run ----
    if (opt.tutorialDone) {
      PlayerData::Create();
      PlayerData::instance()->tutorialDone = true;
      if (!PlayerData::instance()->Save()) {
        std::fprintf(stderr, "alley-sim: cannot save in %s\n", dataDir.c_str());
        return 1;
      }
    }
    GameScenes::RegisterContent();
    const int32_t seed = opt.seed;
    const bool invincible = opt.invincible;
    const bool bot = opt.bot;
    SceneManager::SetBuildList(GameScenes::BuildListWith(RunnerScene::kSceneName, [seed, invincible, bot] {
      RunnerScene::Parts parts = RunnerScene::Build();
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
    }));
    SceneManager::LoadScene(RunnerScene::kSceneName);

    SwipeFeeder feeder(std::move(script));
    TrackLog trackLog(trackLogFile);
    std::vector<double> workMs;
    workMs.reserve(static_cast<size_t>(std::min<int64_t>(frames, 10000000)));
    uint64_t allocationsAfterWarmUp = 0;
    int64_t framesWithAllocations = 0;
    int64_t quietFrames = 0;
    int64_t quietFramesWithAllocations = 0;
    uint64_t quietAllocations = 0;
    int livesLost = 0;
    int lastLives = -1;

    for (int64_t i = 0; i < frames && !Application::quitRequested(); ++i) {
      const double clock = static_cast<double>(i) / fps;
      feeder.BeforeFrame(clock);
      const uint64_t createdBefore = ObjectRegistry::createdCount();
      const uint64_t requestsBefore = Addressables::requestCount();
      const uint64_t allocBefore = AllocationCounter::threadCount();
      const auto t0 = std::chrono::steady_clock::now();
      engine.Frame(dt);
      const auto t1 = std::chrono::steady_clock::now();
      const uint64_t allocated = AllocationCounter::threadCount() - allocBefore;
      const bool creating = ObjectRegistry::createdCount() != createdBefore ||
                            Addressables::requestCount() != requestsBefore;
      const FrameCost cost{std::chrono::duration<double, std::milli>(t1 - t0).count(), allocated,
                           ObjectRegistry::liveCount(), creating};
      workMs.push_back(cost.ms);
      if (i >= kWarmUpFrames) {
        allocationsAfterWarmUp += allocated;
        if (allocated > 0) ++framesWithAllocations;
        if (!creating) {
          ++quietFrames;
          quietAllocations += allocated;
          if (allocated > 0) ++quietFramesWithAllocations;
        }
      }
      TrackManager* tm = TrackManager::instance();
      CharacterInputController* c = tm ? tm->characterController.get() : nullptr;
      if (c && tm->isLoaded()) {
        if (lastLives >= 0 && c->currentLife() < lastLives) livesLost += lastLives - c->currentLife();
        lastLives = c->currentLife();
      }
      if (trace) WriteTrace(trace, i, clock, cost);
      trackLog.AfterFrame(tm, false);
    }
    trackLog.AfterFrame(TrackManager::instance(), true);

    // ---- summary ----
    TrackManager* tm = TrackManager::instance();
    CharacterInputController* c = tm ? tm->characterController.get() : nullptr;
    const int64_t measured = std::max<int64_t>(0, static_cast<int64_t>(workMs.size()) - kWarmUpFrames);
    const double worst = workMs.empty() ? 0.0 : *std::max_element(workMs.begin(), workMs.end());
    std::printf(
        "{\"frames\":%zu,\"score\":%d,\"distance\":%.3f,\"coins\":%d,\"premium\":%d,\"livesLost\":%d,"
        "\"medianFrameMs\":%.4f,\"worstFrameMs\":%.4f,\"measuredFrames\":%lld,"
        "\"allocationsPerFrame\":%.4f,\"framesWithAllocations\":%lld,\"quietFrames\":%lld,"
        "\"quietFramesWithAllocations\":%lld,\"quietAllocations\":%llu%s}\n",
        workMs.size(), tm ? tm->score() : 0, tm ? static_cast<double>(tm->worldDistance()) : 0.0,
        c ? c->coins() : 0, c ? c->premium() : 0, livesLost, Median(workMs), worst,
        static_cast<long long>(measured),
        measured > 0 ? static_cast<double>(allocationsAfterWarmUp) / static_cast<double>(measured) : 0.0,
        static_cast<long long>(framesWithAllocations), static_cast<long long>(quietFrames),
        static_cast<long long>(quietFramesWithAllocations), static_cast<unsigned long long>(quietAllocations),
        PlayFields(tm, c).c_str());
    if (!tm) {
      std::fprintf(stderr, "alley-sim: the runner scene has no track manager\n");
      exitCode = 1;
    }
  }
  if (trace) std::fclose(trace);
  if (trackLogFile) std::fclose(trackLogFile);
  return exitCode;
}
