#include "PageScriptHost.h"

#include <nlohmann/json.hpp>

#include <vector>

#include "automation/ScriptParser.h"
#include "automation/ScriptRunner.h"
#include "flow/AState.h"
#include "flow/GameManager.h"
#include "platform/app/Application.h"
#include "platform/sdl/SdlBackend.h"

using Json = nlohmann::ordered_json;

std::string PageScriptHost::Run(const std::string& text) {
  Json outcome = {{"ok", true}, {"line", 0}, {"message", ""}, {"dumps", Json::array()}, {"notes", Json::array()}};
  automation::Script script;
  std::vector<automation::ScriptError> errors;
  if (!automation::ScriptParser::Parse(text, script, errors)) {
    outcome["ok"] = false;
    outcome["line"] = errors.front().line;
    outcome["message"] = errors.front().message;
    return outcome.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
  m_Stop.clear();
  m_FramesRun = 0;
  automation::ScriptRunner runner(*this);
  runner.onDump = [&](const std::string& line) {
    outcome["dumps"].push_back(Json::parse(line, nullptr, false));
  };
  runner.onNote = [&](int line, const std::string& note) {
    outcome["notes"].push_back("line " + std::to_string(line) + ": " + note);
  };
  const automation::ScriptRunner::Result r = runner.Run(script);
  outcome["ok"] = r.ok;
  outcome["line"] = r.line;
  outcome["message"] = r.message;
  // The page's next frame is measured from now, not from before the script's frames. (A
  // script without frames, such as a dump, leaves the clock alone: polled often, it would
  // otherwise keep the next frame from ever being due.)
  if (m_FramesRun > 0) m_Backend.RestartFrameClock();
  return outcome.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool PageScriptHost::Frame() {
  if (!m_Stop.empty()) return false;
  if (engine::Application::quitRequested()) {
    m_Stop = "the game quit";
    return false;
  }
  if (!m_Backend.PumpEvents()) {
    m_Stop = "the page is closing";
    return false;
  }
  m_Backend.RunFrame(static_cast<float>(kFrameSeconds));
  m_Backend.Present();
  ++m_FramesRun;
  return true;
}

std::optional<std::string> PageScriptHost::topState() const {
  GameManager* gm = GameManager::instance();
  AState* top = gm ? gm->topState() : nullptr;
  if (!top) return std::nullopt;
  return top->GetName();
}
