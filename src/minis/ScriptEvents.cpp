#include "minis/ScriptEvents.h"

#include <algorithm>
#include <vector>

#include "minis/ScriptStateMachine.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"

namespace {
// The listeners of one engine.
struct Registry final : engine::EngineSystem {
  Registry() { machines.reserve(64); }
  std::vector<ScriptStateMachine*> machines;  // null where one left during a delivery
  int delivering = 0;
  bool holes = false;
  size_t broadcasts = 0;
};
Registry& R() { return engine::Engine::current().System<Registry>(); }
void Compact(Registry& r) {
  if (r.delivering > 0 || !r.holes) return;
  r.machines.erase(std::remove(r.machines.begin(), r.machines.end(), nullptr), r.machines.end());
  r.holes = false;
}
}  // namespace

void ScriptEvents::Broadcast(std::string_view eventName) {
  Registry& r = R();
  ++r.broadcasts;
  // A count, not a flag, because OnEvent may broadcast again; only the outermost return reaches 0.
  ++r.delivering;
  const size_t n = r.machines.size();  // machines joining now hear the next event
  // Indexing stays valid if a joining machine makes the vector reallocate, where an iterator would
  // not.
  for (size_t i = 0; i < n; ++i)
    if (ScriptStateMachine* m = r.machines[i]) m->OnEvent(eventName);
  --r.delivering;
  Compact(r);
}

size_t ScriptEvents::broadcastCount() { return R().broadcasts; }

size_t ScriptEvents::listenerCount() {
  const Registry& r = R();
  return static_cast<size_t>(std::count_if(r.machines.begin(), r.machines.end(),
                                           [](const ScriptStateMachine* m) { return m != nullptr; }));
}

void ScriptEvents::Register(ScriptStateMachine* machine) {
  Registry& r = R();
  // A machine already listed is not added twice, so it hears each event once.
  if (std::find(r.machines.begin(), r.machines.end(), machine) == r.machines.end()) r.machines.push_back(machine);
}

void ScriptEvents::Unregister(ScriptStateMachine* machine) {
  Registry& r = R();
  auto it = std::find(r.machines.begin(), r.machines.end(), machine);
  if (it == r.machines.end()) return;
  *it = nullptr;
  r.holes = true;
  Compact(r);
}
