#pragma once
// The scene "Replay": a recorded run watched in the window. The runner scene's world and run
// screen, played on a stand-in record (nothing of the player's changes) by a ReplayPlayer
// from the scene's first state, with the watching screen over it: a bar at the bottom (the
// time played, "Pause", "Leave"), a pause panel ("Play on", "Leave"), the end ("Watch
// again", "Leave") and, when there is nothing to watch, why ("Leave").
//
// What it plays is asked for before it loads (Watch); unasked, it plays the best run and
// leaving goes to the scene menu.

#include <cstdint>
#include <string>

#include "content/runner/RunnerScene.h"

class ReplayPlayer;
class ReplayState;

class ReplayScene {
 public:
  static constexpr const char* kSceneName = "Replay";
  static constexpr const char* kCaption = "Watch the best run";

  struct Request {
    std::string path;     // the replay file; empty: "replays/best.run" in the data folder
    std::string leaveTo;  // the scene left to; empty: the scene menu
    bool followRecordedScreen = false;  // headless tools: the screen takes the recorded sizes
    bool realTime = true;  // at the recording's pace; tools: a recorded frame per frame
  };
  // What the next build plays (that build only; then the best run again).
  static void SetRequest(Request request);
  static const Request& request();
  // Asks for `path` (leaving to `leaveTo`) and loads the scene.
  static void Watch(const std::string& path, const std::string& leaveTo);
  static void Watch(Request request);
  // Whether `path` holds a replay that can be watched (read and checked whole).
  static bool Watchable(const std::string& path);
  // "replays/best.run" in the data folder.
  static std::string BestPath();
  // The score of the best run kept (best.run), or -1 when there is none to watch.
  static int32_t BestScore();
  // Watches the best run, leaving to `leaveTo`.
  static void WatchBest(const std::string& leaveTo);

  // The runner scene for a run played on a stand-in record (as the watching and the title's
  // demo run play theirs): the stand-in record (begun before anything wakes), the runner
  // scene, and its states: a ReplayState named `launcherName` first, then the run and
  // stand-ins for the loadout and the result screen. The music player comes from the build
  // list's entry.
  struct StandInRun {
    RunnerScene::Parts runner;
    ReplayState* launcher = nullptr;
  };
  static StandInRun BuildStandInRun(const char* launcherName);

  struct Parts {
    RunnerScene::Parts runner;
    ReplayPlayer* player = nullptr;
    ReplayState* state = nullptr;
  };
  static Parts Build();
  static void BuildScene() { Build(); }
};
