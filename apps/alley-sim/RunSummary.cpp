#include "RunSummary.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include <nlohmann/json.hpp>

#include "Simulation.h"
#include "bot/RunTally.h"
#include "character/CharacterCollider.h"
#include "character/CharacterInputController.h"
#include "character/ConsumableDatabase.h"
#include "platform/core/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "track/TrackManager.h"

using engine::Scene;
using engine::SceneManager;

namespace sim {

namespace {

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

}  // namespace

void PrintSummary(const Simulation& sim, bool runner, const std::string& extra) {
  const Simulation::Figures& f = sim.figures();
  const int64_t measured = std::max<int64_t>(0, f.frames - Simulation::kWarmUpFrames);
  Scene* scene = SceneManager::GetActiveScene();
  std::printf("{\"scene\":\"%s\",\"frames\":%lld,", scene ? scene->name().c_str() : "",
              static_cast<long long>(f.frames));
  if (runner) {
    TrackManager* tm = TrackManager::instance();
    CharacterInputController* c = CharacterInputController::Of(tm);
    std::printf("\"score\":%d,\"distance\":%.3f,\"coins\":%d,\"premium\":%d,\"livesLost\":%d%s,",
                tm ? tm->score() : 0, tm ? static_cast<double>(tm->worldDistance()) : 0.0, c ? c->coins() : 0,
                c ? c->premium() : 0, f.livesLost, PlayFields().c_str());
  }
  std::printf(
      "\"medianFrameMs\":%.4f,\"p99FrameMs\":%.4f,\"p999FrameMs\":%.4f,\"worstFrameMs\":%.4f,"
      "\"measuredFrames\":%lld,"
      "\"allocationsPerFrame\":%.4f,\"framesWithAllocations\":%lld,\"quietFrames\":%lld,"
      "\"quietFramesWithAllocations\":%lld,\"quietAllocations\":%llu%s}\n",
      f.workMs.Quantile(0.5), f.workMs.Quantile(0.99), f.workMs.Quantile(0.999), f.workMs.max(),
      static_cast<long long>(measured),
      measured > 0 ? static_cast<double>(f.allocationsAfterWarmUp) / static_cast<double>(measured) : 0.0,
      static_cast<long long>(f.framesWithAllocations), static_cast<long long>(f.quietFrames),
      static_cast<long long>(f.quietFramesWithAllocations), static_cast<unsigned long long>(f.quietAllocations),
      extra.c_str());
}

}  // namespace sim
