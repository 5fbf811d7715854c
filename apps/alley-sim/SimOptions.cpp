#include "SimOptions.h"

// Sections: numbers; the option table; parsing; the checks between options.

#include <getopt.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "AppVersion.h"
#include "HelpText.h"
#include "automation/ScriptRunner.h"
#include "content/replay/ReplayScene.h"
#include "content/runner/RunnerScene.h"
#include "content/scenes/GameScenes.h"
#include "platform/scene/SceneManager.h"

namespace sim {

namespace {

// ---- numbers ----

bool ParseInt(const char* s, int64_t lo, int64_t hi, int64_t& out) {
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(s, &end, 10);
  if (errno != 0 || end == s || *end != '\0' || v < lo || v > hi) return false;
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

// ---- the option table ----

// getopt_long's codes for the long options; -h is the one short option.
enum Code : int {
  kHelp = 'h',
  kScene = 1000,
  kSeed,
  kSeconds,
  kFrames,
  kFps,
  kSize,
  kDataDir,
  kTutorialDone,
  kCoins,
  kPremium,
  kTheme,
  kInvincible,
  kInput,
  kScript,
  kWindow,
  kTrace,
  kAudioOut,
  kLog,
  kBot,
  kTrackLog,
  kRecord,
  kReplay,
  kVersion,
};

const option kOptions[] = {
    {"scene", required_argument, nullptr, kScene},
    {"seed", required_argument, nullptr, kSeed},
    {"seconds", required_argument, nullptr, kSeconds},
    {"frames", required_argument, nullptr, kFrames},
    {"fps", required_argument, nullptr, kFps},
    {"size", required_argument, nullptr, kSize},
    {"data-dir", required_argument, nullptr, kDataDir},
    {"tutorial-done", no_argument, nullptr, kTutorialDone},
    {"coins", required_argument, nullptr, kCoins},
    {"premium", required_argument, nullptr, kPremium},
    {"theme", required_argument, nullptr, kTheme},
    {"invincible", no_argument, nullptr, kInvincible},
    {"input", required_argument, nullptr, kInput},
    {"script", required_argument, nullptr, kScript},
    {"window", no_argument, nullptr, kWindow},
    {"trace", required_argument, nullptr, kTrace},
    {"audio-out", required_argument, nullptr, kAudioOut},
    {"log", no_argument, nullptr, kLog},
    {"bot", no_argument, nullptr, kBot},
    {"track-log", required_argument, nullptr, kTrackLog},
    {"record", required_argument, nullptr, kRecord},
    {"replay", required_argument, nullptr, kReplay},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

// "--NAME" of the long option with `code`; empty for none.
std::string LongName(int code) {
  for (const option* o = kOptions; o->name; ++o)
    if (o->val == code) return std::string("--") + o->name;
  return std::string();
}

// The reason getopt_long refused the word `word` (it returned `result`, with optopt set).
std::string Refusal(int result, const char* word) {
  const std::string name = LongName(optopt);
  if (result == ':' && !name.empty()) return name + " needs a value";
  // A long option without a value given one ("--log=yes").
  if (!name.empty() && std::strncmp(word, "--", 2) == 0 && std::strchr(word, '='))
    return name + " takes no value";
  return std::string("unknown argument ") + word;
}

// A value that must not be empty.
std::string NonEmpty(const char* value, const std::string& why) {
  if (*value == '\0') Fail(why);
  return value;
}

// ---- the checks between options ----

void CheckTogether(SimOptions& o) {
  if (o.seconds && o.frames) Fail("give --seconds or --frames, not both");
  if (!o.inputFile.empty() && !o.scriptFile.empty()) Fail("give --input or --script, not both");
  if (!o.replayFile.empty()) {
    if (o.sceneGiven || o.seedGiven || o.tutorialDone || o.invincible || o.coins || o.premium || !o.theme.empty() ||
        !o.inputFile.empty() || !o.scriptFile.empty() || o.bot || !o.recordFile.empty())
      Fail("--replay plays the run as it was: it takes no --scene, --seed, --tutorial-done, --invincible, --coins, "
           "--premium, --theme, --input, --script, --bot or --record");
    o.scene = ReplayScene::kSceneName;
  }
}

// The scene must be in the build list; otherwise the list goes to stderr and the run ends.
void CheckScene(const std::string& name) {
  const std::vector<engine::SceneEntry> list = GameScenes::BuildList();
  for (const engine::SceneEntry& e : list)
    if (e.name == name) return;
  std::fprintf(stderr, "alley-sim: there is no scene named \"%s\"; the scenes are:\n", name.c_str());
  for (const engine::SceneEntry& e : list) std::fprintf(stderr, "  %s\n", e.name.c_str());
  std::exit(2);
}

}  // namespace

bool ParseDouble(const char* s, double lo, double hi, double& out) {
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(s, &end);
  if (errno != 0 || end == s || *end != '\0' || !std::isfinite(v) || v < lo || v > hi) return false;
  out = v;
  return true;
}

int64_t SimOptions::FrameLimit(bool scripted, int64_t replayFrames) const {
  if (replayFrames >= 0 && !frames && !seconds) return replayFrames + 900;
  if (scripted && !frames && !seconds) return -1;
  return frames ? *frames : static_cast<int64_t>(std::llround(seconds.value_or(60.0) * fps));
}

void Fail(const std::string& why) {
  const std::string_view usage = UsageLines();
  std::fprintf(stderr, "alley-sim: %s\n%.*s(alley-sim --help lists the options)\n", why.c_str(),
               static_cast<int>(usage.size()), usage.data());
  std::exit(2);
}

// ---- parsing ----

SimOptions ParseOptions(int argc, char** argv) {
  SimOptions o;
  o.scene = RunnerScene::kSceneName;
  // The reasons are this program's own; a word that is not an option ends the options, and
  // is refused.
  opterr = 0;
  optind = 1;
  for (;;) {
    const int word = optind;
    const int code = getopt_long(argc, argv, "+:h", kOptions, nullptr);
    if (code == -1) break;
    const char* v = optarg;
    const std::string name = LongName(code);
    int64_t n = 0;
    double d = 0;
    switch (code) {
      case kHelp:
        std::fputs(FullHelp().c_str(), stdout);
        std::exit(0);
      case kVersion:
        std::printf("alley-sim %s\n", kAppVersion);
        std::exit(0);
      case kScene:
        o.scene = v;
        o.sceneGiven = true;
        break;
      case kSeed:
        if (!ParseInt(v, INT32_MIN, INT32_MAX, n)) Fail("--seed takes a 32-bit integer, not " + std::string(v));
        o.seed = static_cast<int32_t>(n);
        o.seedGiven = true;
        break;
      case kSeconds:
        if (!ParseDouble(v, 0.0, 1e6, d)) Fail("--seconds takes a number of seconds from 0 to 1e6, not " + std::string(v));
        o.seconds = d;
        break;
      case kFrames:
        if (!ParseInt(v, 0, 100000000, n)) Fail("--frames takes a whole number from 0 to 1e8, not " + std::string(v));
        o.frames = n;
        break;
      case kFps:
        if (!ParseDouble(v, 1.0, 1000.0, d)) Fail("--fps takes a rate from 1 to 1000, not " + std::string(v));
        o.fps = d;
        break;
      case kSize: {
        std::pair<int, int> s;
        if (!ParseSize(v, s)) Fail("--size takes WIDTHxHEIGHT, each from 16 to 16384, not " + std::string(v));
        o.size = s;
        break;
      }
      case kDataDir: o.dataDir = NonEmpty(v, "--data-dir needs a folder"); break;
      case kTutorialDone: o.tutorialDone = true; break;
      case kCoins:
      case kPremium:
        if (!ParseInt(v, 0, 1000000000, n)) Fail(name + " takes a count from 0 to 1e9, not " + std::string(v));
        (code == kCoins ? o.coins : o.premium) = static_cast<int32_t>(n);
        break;
      case kTheme: o.theme = NonEmpty(v, "--theme needs a theme's name"); break;
      case kInvincible: o.invincible = true; break;
      case kInput: o.inputFile = v; break;
      case kScript: o.scriptFile = v; break;
      case kWindow: o.window = true; break;
      case kTrace: o.traceFile = NonEmpty(v, "--trace needs a file"); break;
      case kAudioOut: o.audioOut = NonEmpty(v, "--audio-out needs a file"); break;
      case kLog: o.log = true; break;
      case kBot: o.bot = true; break;
      case kTrackLog: o.trackLogFile = NonEmpty(v, "--track-log needs a file"); break;
      case kRecord: o.recordFile = NonEmpty(v, "--record needs a file"); break;
      case kReplay: o.replayFile = NonEmpty(v, "--replay needs a file"); break;
      default: Fail(Refusal(code, argv[word]));
    }
  }
  if (optind < argc) Fail(std::string("unknown argument ") + argv[optind]);
  CheckTogether(o);
  CheckScene(o.scene);
  return o;
}

}  // namespace sim
