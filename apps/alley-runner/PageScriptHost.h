#pragma once
// The web page's UI scripts (window.alley.script, window.alley.dump): the script language
// of alley-sim --script, run by automation::ScriptRunner on the game in its page. The
// script's frames run back to back at a fixed frame time (as alley-sim runs them), drawn
// into the page's canvas; the page's own frames go on when the script has ended.
//
// The outcome is one JSON object:
//   {"ok": true|false, "line": N, "message": "...", "dumps": [DUMP, ...], "notes": ["...", ...]}
// with line and message saying where and why a script failed (line 0 for a script that
// could not be read), each `dump` line's object in order, and the notes (a shot skipped).

#include <optional>
#include <string>

#include "automation/ScriptHost.h"

namespace engine {
class SdlBackend;
}

class PageScriptHost final : public automation::ScriptHost {
 public:
  static constexpr double kFrameSeconds = 1.0 / 30.0;

  explicit PageScriptHost(engine::SdlBackend& backend) : m_Backend(backend) {}

  // Reads and runs `script`; its outcome as above.
  std::string Run(const std::string& script);

  bool Frame() override;
  std::string stopReason() const override { return m_Stop; }
  double frameSeconds() const override { return kFrameSeconds; }
  std::optional<std::string> topState() const override;

 private:
  engine::SdlBackend& m_Backend;
  std::string m_Stop;
  int m_FramesRun = 0;  // by the script running now
};
