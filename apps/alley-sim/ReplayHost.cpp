#include "ReplayHost.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "SimOptions.h"
#include "Simulation.h"
#include "bot/RunTally.h"
#include "character/CharacterCollider.h"
#include "character/CharacterInputController.h"
#include "content/replay/ReplayScene.h"
#include "platform/core/GameObject.h"
#include "platform/scene/SceneManager.h"
#include "replay/RunRecorder.h"

namespace sim {

bool ReplayHost::Read(const std::string& path) {
  m_Replay.emplace();
  std::string why;
  if (Replay::Read(path, *m_Replay, why)) return true;
  std::fprintf(stderr, "alley-sim: %s\n", why.c_str());
  return false;
}

void ReplayHost::Install(std::vector<engine::SceneEntry>& scenes, const SimOptions& options) {
  if (!active()) return;
  ReplayScene::Request request;
  request.path = options.replayFile;
  request.followRecordedScreen = !options.window && !options.size;
  request.realTime = false;  // the sim's frames are not the clock's
  ReplayScene::SetRequest(request);
  for (engine::SceneEntry& e : scenes)
    if (e.name == ReplayScene::kSceneName)
      e.builder = [this] {
        ReplayScene::Parts parts = ReplayScene::Build();
        parts.player->leaveTo.clear();
        m_Player = parts.player;
        if (CharacterCollider* body = parts.runner.controller->characterCollider.get())
          body->gameObject()->AddComponent<RunTally>()->controller = parts.runner.controller;
      };
}

int ReplayHost::Play(Simulation& sim) {
  while (sim.Frame()) {
    const ReplayPlayer* player = m_Player.get();
    const ReplayPlayer::Phase phase = player ? player->phase() : ReplayPlayer::Phase::Failed;
    if (phase == ReplayPlayer::Phase::Ended || phase == ReplayPlayer::Phase::Failed) break;
  }
  const ReplayPlayer* player = m_Player.get();
  return player && player->phase() == ReplayPlayer::Phase::Ended && player->matched() ? 0 : 1;
}

std::string ReplayHost::SummaryField() const {
  using Json = nlohmann::ordered_json;
  if (!active()) return std::string();
  const ReplayPlayer* player = m_Player.get();
  if (!player) return ",\"replay\":null";
  const Replay::Outcome& want = player->replay().outcome;
  const Json recorded = {{"score", want.score}, {"distance", want.distance}, {"coins", want.coins},
                         {"premium", want.premium}, {"lives", want.lives}};
  const bool ended = player->phase() == ReplayPlayer::Phase::Ended;
  const Json field = {{"version", player->replay().version},
                      {"frames", player->framesPlayed()},
                      {"recordedFrames", player->replay().frameCount()},
                      {"ended", ended},
                      {"matched", ended && player->matched()},
                      {"difference", ended ? player->difference() : std::string("the replay did not play to its end")},
                      {"recorded", recorded}};
  return ",\"replay\":" + field.dump();
}

void ReplayHost::ReportOutcome() const {
  const ReplayPlayer* player = m_Player.get();
  if (!active() || !player) return;
  if (player->phase() == ReplayPlayer::Phase::Ended && !player->matched())
    std::fprintf(stderr, "alley-sim: the replay did not play the same run: %s%s\n", player->difference().c_str(),
                 player->replay().fromEarlierGame() ? " (it was recorded by an earlier version of the game)" : "");
  if (player->phase() == ReplayPlayer::Phase::Failed) std::fprintf(stderr, "alley-sim: the replay could not be played\n");
}

bool ReplayHost::WriteRecording(const std::string& path) {
  if (RunRecorder* recorder = RunRecorder::instance()) recorder->Finish();
  const Replay* recorded = RunRecorder::lastReplay();
  std::string why;
  if (!recorded) {
    std::fprintf(stderr, "alley-sim: no run was begun, so there is nothing to record in %s\n", path.c_str());
    return false;
  }
  if (!recorded->Write(path, why)) {
    std::fprintf(stderr, "alley-sim: cannot write the replay %s: %s\n", path.c_str(), why.c_str());
    return false;
  }
  return true;
}

}  // namespace sim
