#pragma once
// --replay and --record: a replay read whole and checked before anything runs, played in
// the scene "Replay" on the simulation's frames (a recorded frame per frame, headless on the
// screen it was recorded on unless --size says otherwise), and the summary's "replay" field
// on whether the run came to what the replay says. Also writes the run a --record asked for.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Handle.h"
#include "replay/Replay.h"
#include "replay/ReplayPlayer.h"

namespace engine {
struct SceneEntry;
}  // namespace engine

namespace sim {

struct SimOptions;
class Simulation;

class ReplayHost {
 public:
  // Reads and checks the replay in `path`; false after the reason on standard error.
  bool Read(const std::string& path);
  // Whether a replay was read: the run plays it.
  bool active() const { return m_Replay.has_value(); }
  const Replay& replay() const { return *m_Replay; }

  // The replay scene of `scenes` plays the replay read (without leaving at its end) and
  // keeps the character's tally, as the runner does.
  void Install(std::vector<engine::SceneEntry>& scenes, const SimOptions& options);
  // Runs frames until the replay has ended or failed, or the frames run out: 0 when it
  // played the same run, else 1.
  int Play(Simulation& sim);
  // The summary's "replay" field, with its leading comma; empty without a replay.
  std::string SummaryField() const;
  // After the summary: why the replay did not play the same run, on standard error.
  void ReportOutcome() const;

  // Writes the last run begun to `path` as a replay (as far as it went when the frames ran
  // out); false after the reason on standard error (no run was begun, the file).
  static bool WriteRecording(const std::string& path);

 private:
  std::optional<Replay> m_Replay;
  engine::Handle<ReplayPlayer> m_Player;  // once the replay scene is built
};

}  // namespace sim
