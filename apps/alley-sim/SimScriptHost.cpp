#include "SimScriptHost.h"

#include <cstdio>

#include "Simulation.h"
#include "automation/ScriptRunner.h"
#include "flow/AState.h"
#include "flow/GameManager.h"

namespace sim {

int SimScriptHost::Run(Simulation& sim, const automation::Script& script, const std::string& path) {
  SimScriptHost host(sim);
  automation::ScriptRunner run(host);
  run.onDump = [](const std::string& line) { std::printf("%s\n", line.c_str()); };
  run.onNote = [&](int line, const std::string& note) {
    std::fprintf(stderr, "alley-sim: %s:%d: %s\n", path.c_str(), line, note.c_str());
  };
  const automation::ScriptRunner::Result r = run.Run(script);
  if (r.ok) return 0;
  std::fprintf(stderr, "alley-sim: %s:%d: %s\n", path.c_str(), r.line, r.message.c_str());
  return 1;
}

bool SimScriptHost::Frame() { return m_Sim.Frame(); }

std::string SimScriptHost::stopReason() const { return m_Sim.stopReason(); }

double SimScriptHost::frameSeconds() const { return m_Sim.frameSeconds(); }

std::optional<std::string> SimScriptHost::topState() const {
  GameManager* gm = GameManager::instance();
  AState* top = gm ? gm->topState() : nullptr;
  if (!top) return std::nullopt;
  return top->GetName();
}

bool SimScriptHost::hasWindow() const { return m_Sim.hasWindow(); }

std::string SimScriptHost::Shot(const std::string& path) {
  std::string why;
  if (!m_Sim.Frame(path, &why)) return m_Sim.stopReason();
  return why;
}

}  // namespace sim
