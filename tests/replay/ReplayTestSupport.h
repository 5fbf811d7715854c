#pragma once
// The real game for the replay tests: its content and build list on a scratch data folder,
// UI scripts run in this process on frames of a given length.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "automation/ScriptHost.h"
#include "automation/ScriptParser.h"
#include "automation/ScriptRunner.h"
#include "character/CharacterDatabase.h"
#include "character/ConsumableDatabase.h"
#include "flow/GameManager.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "progress/PlayerData.h"
#include "track/ThemeDatabase.h"

namespace replay_test {

// Frames of `frameTimes` seconds, the pattern repeating.
class Host final : public automation::ScriptHost {
 public:
  Host(engine::Engine& e, std::vector<float> frameTimes) : m_Engine(e), m_Times(std::move(frameTimes)) {}
  bool Frame() override {
    if (frames >= 30000) return false;
    m_Engine.Frame(m_Times[static_cast<size_t>(frames) % m_Times.size()]);
    ++frames;
    return true;
  }
  std::string stopReason() const override { return "out of frames"; }
  double frameSeconds() const override { return 1 / 30.0; }
  std::optional<std::string> topState() const override {
    GameManager* gm = GameManager::instance();
    AState* top = gm ? gm->topState() : nullptr;
    if (!top) return std::nullopt;
    return top->GetName();
  }
  int frames = 0;

 private:
  engine::Engine& m_Engine;
  std::vector<float> m_Times;
};

// Runs `source` on `host`; the failing line's message on failure.
inline ::testing::AssertionResult RunScript(automation::ScriptHost& host, const std::string& source) {
  automation::Script script;
  std::vector<automation::ScriptError> errors;
  if (!automation::ScriptParser::Parse(source, script, errors))
    return ::testing::AssertionFailure() << "line " << errors[0].line << ": " << errors[0].message;
  automation::ScriptRunner runner(host);
  const automation::ScriptRunner::Result r = runner.Run(script);
  if (!r.ok) return ::testing::AssertionFailure() << "line " << r.line << ": " << r.message;
  return ::testing::AssertionSuccess();
}

}  // namespace replay_test
