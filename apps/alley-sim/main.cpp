// alley-sim: runs the game's real scenes frame by frame, headless by default (or in a real
// window with --window), through the real input path (gestures and script lines are fed to
// engine::Input as the window backend feeds SDL's events), and reports the run: a JSON
// object per frame on request (--trace) and a JSON summary on stdout at the end.
//
// The parts: the command line (SimOptions, its text in HelpText), the files read before
// anything runs (InputFiles, SwipeFeeder for gestures), the set-up (SimSetup, DataFolder),
// the frames (Simulation) with their trace (TraceWriter) and track log (TrackLog), the
// hosts that drive them (SimScriptHost for a script, ReplayHost for a replay, SwipeFeeder
// for gestures), the sound (SoundOut) and the summary (RunSummary).
//
// Exit status: 0 done; 1 the run failed (a script line failed, the window could not open,
// output could not be written, the data folder is in use by another copy of the game); 2 the
// command line or an input file is wrong (nothing ran).

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DataFolder.h"
#include "InputFiles.h"
#include "ReplayHost.h"
#include "RunSummary.h"
#include "SimOptions.h"
#include "SimScriptHost.h"
#include "SimSetup.h"
#include "Simulation.h"
#include "SoundOut.h"
#include "SwipeFeeder.h"
#include "TraceWriter.h"
#include "TrackLog.h"
#include "content/audio/GameAudio.h"
#include "content/runner/RunnerScene.h"
#include "content/scenes/GameScenes.h"
#include "platform/app/Application.h"
#include "platform/app/Debug.h"
#include "platform/app/Random.h"
#include "platform/core/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdl/SdlBackend.h"
#include "track/TrackManager.h"

using namespace engine;
using namespace sim;

int main(int argc, char** argv) {
  // Dump lines are read as the script runs (piped into another tool): line by line.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const SimOptions opt = ParseOptions(argc, argv);
  // Everything given is read, and every output opened, before anything runs.
  ReplayHost replay;
  if (!opt.replayFile.empty() && !replay.Read(opt.replayFile)) return 2;
  std::vector<ScriptedGesture> gestures;
  if (!opt.inputFile.empty()) gestures = ReadGestures(opt.inputFile);
  std::optional<automation::Script> script;
  if (!opt.scriptFile.empty()) script = ReadScript(opt.scriptFile);
  TraceWriter trace(opt.traceFile);
  TrackLog trackLog(opt.trackLogFile);
  const DataFolder data(opt.dataDir);
  if (data.path().empty()) {
    std::fprintf(stderr, "alley-sim: cannot make a data folder\n");
    return 1;
  }
  if (!data.inUse().empty()) {
    std::fprintf(stderr, "alley-sim: %s\n", data.inUse().c_str());
    return 1;
  }

  const int64_t frames =
      opt.FrameLimit(script.has_value(), replay.active() ? static_cast<int64_t>(replay.replay().frameCount()) : -1);
  const bool runner = opt.scene == RunnerScene::kSceneName || replay.active();
  Debug::SetEchoToStderr(opt.log);
  int exitCode = 0;
  {
    Engine engine;
    const std::unique_ptr<SdlBackend> window = SetUpScreen(engine, opt, replay);
    if (opt.window && !window) return 1;
    Application::SetPersistentDataPath(data.path());
    GameAudio::PrepareSounds();
    // The content first: --theme is checked against the themes it registers.
    GameScenes::RegisterContent();
    CheckTheme(opt);
    // Seeded before the save: a save made here draws its missions from the seed too; without
    // one, from the clock, as the game does.
    Random::InitState(opt.seedGiven ? opt.seed : Random::ClockSeed());
    if (!PrepareSave(opt, data.path())) return 1;
    // The sounds render on worker threads while the content registers, as the game's do;
    // the frames wait for all of them, since headless frames outrun real time (the music
    // then starts on the same frame in every run, as it did when the first scene rendered
    // them itself).
    GameAudio::WaitForSounds();
    std::vector<SceneEntry> scenes = BuildScenes(opt, !script);
    replay.Install(scenes, opt);
    SceneManager::SetBuildList(std::move(scenes));
    if (!opt.audioOut.empty())
      StartSoundOut(frames > 0 ? static_cast<float>(static_cast<double>(frames) / opt.fps) + 1.0f : 120.0f);
    SceneManager::LoadScene(opt.scene);

    Simulation sim(engine, window.get(), opt.fps, frames, trace, trackLog, runner);
    if (script)
      exitCode = SimScriptHost::Run(sim, *script, opt.scriptFile);
    else if (replay.active())
      exitCode = replay.Play(sim);
    else
      SwipeFeeder(std::move(gestures)).Run(sim);
    // A game that asked to quit hears of it as from a backend's loop.
    if (Application::quitRequested()) engine.SendApplicationQuit();
    if (sim.traceFailed()) {
      std::fprintf(stderr, "alley-sim: %s: %s\n", opt.traceFile.c_str(), sim.stopReason().c_str());
      exitCode = 1;
    }

    if (runner) trackLog.AfterFrame(true);
    if (!opt.recordFile.empty() && !ReplayHost::WriteRecording(opt.recordFile)) exitCode = 1;
    PrintSummary(sim, runner, replay.SummaryField());
    replay.ReportOutcome();
    if (!opt.audioOut.empty() && !FinishSoundOut(opt.audioOut)) exitCode = 1;
    Scene* scene = SceneManager::GetActiveScene();
    if (runner && scene && scene->name() == RunnerScene::kSceneName && !TrackManager::instance()) {
      std::fprintf(stderr, "alley-sim: the runner scene has no track manager\n");
      exitCode = 1;
    }
  }
  if (!trace.Close()) exitCode = 1;
  if (!trackLog.Close()) exitCode = 1;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "alley-sim: writing to standard output failed: %s\n", std::strerror(errno));
    exitCode = 1;
  }
  return exitCode;
}
