#pragma once
// Runs a UI script (--script) on the simulation's frames: the script's waits are frames of
// the simulation, its shots PNGs of the window, its dumps lines on standard output.

#include <optional>
#include <string>

#include "automation/ScriptHost.h"
#include "automation/ScriptCommand.h"

namespace sim {

class Simulation;

class SimScriptHost final : public automation::ScriptHost {
 public:
  explicit SimScriptHost(Simulation& sim) : m_Sim(sim) {}

  // Plays `script` (read from `path`, which its messages name) to its end: 0, or 1 after
  // the failed line on standard error.
  static int Run(Simulation& sim, const automation::Script& script, const std::string& path);

  bool Frame() override;
  std::string stopReason() const override;
  double frameSeconds() const override;
  std::optional<std::string> topState() const override;
  bool hasWindow() const override;
  std::string Shot(const std::string& path) override;

 private:
  Simulation& m_Sim;
};

}  // namespace sim
