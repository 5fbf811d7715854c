#pragma once
// alley-sim's command line: the options, read with getopt_long (every option that takes a
// value takes it as the next word or after "=": --seed 3, --seed=3). A wrong command line
// ends the program with status 2 after the reason and the usage lines; --help and --version
// print and end it with status 0.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace sim {

struct SimOptions {
  std::string scene;  // the runner scene unless given (the replay scene for --replay)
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

  // The frames the run may take, negative for no limit: --frames, or --seconds (default
  // 60) at --fps. A script decides its run's length, and these then only bound it; so does
  // a replay of `replayFrames` recorded frames (negative: none): its frames and time for the
  // run to be set up.
  int64_t FrameLimit(bool scripted, int64_t replayFrames) const;
};

// The options of `argv`, checked against each other and against the build list (a scene
// that is not in it lists the scenes on standard error and ends the program with status 2).
SimOptions ParseOptions(int argc, char** argv);

// Ends the program with status 2 after "alley-sim: " and `why`, and the usage lines.
[[noreturn]] void Fail(const std::string& why);

// A number with nothing after it, from `lo` to `hi`.
bool ParseDouble(const char* s, double lo, double hi, double& out);

}  // namespace sim
