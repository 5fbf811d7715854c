#pragma once
// Runs a UI script on a host, line by line, through the real input path: swipes and taps
// are a finger on the touch screen (engine::Input's touch feed, as the window backend feeds
// SDL's touches), keys and typed text the key and text feeds, axes the device-axis feed.
// The UI's own hit-testing decides what a tap presses; nothing calls a button directly.
//
// Frames: input for a frame is fed before the host runs it. A swipe is three frames (finger
// down at the screen's centre, moved a tenth of the screen's width, lifted), a tap two (down
// and up at the centre of the button's visible rectangle), a key two (down, up), typing one
// frame per character plus one, `hold` and `axis` their seconds of frames plus one for the
// release. `wait` runs its seconds of frames; `wait-for` checks before each frame and fails
// once its timeout's frames have run without the condition. `expect` and `dump` take no frame.
//
// A line fails (the run stops there, with the line's number and what was expected and seen)
// when an expectation does not hold, a wait-for times out, a tap finds no button or several,
// typing finds no focused field, a shot cannot be written, or the host stops running frames
// before the last line ends (a quit during the last line is the script's end, not a failure).

#include <functional>
#include <string>
#include <vector>

#include "automation/ScriptCommand.h"
#include "automation/ScriptHost.h"
#include "automation/VisibleText.h"

namespace automation {

class ScriptRunner {
 public:
  static constexpr int kFinger = 0;  // the touch id of swipes and taps

  struct Result {
    bool ok = true;
    int line = 0;         // the failed line
    std::string message;  // what was expected and what was seen
  };

  explicit ScriptRunner(ScriptHost& host) : m_Host(host) {}

  // Each dump line (JSON, no newline); null: dumps are dropped.
  std::function<void(const std::string&)> onDump;
  // Notes that are not failures (a shot skipped without a window); null: dropped.
  std::function<void(int line, const std::string&)> onNote;

  Result Run(const Script& script);

  // The language, for alley-sim --help.
  static std::string LanguageHelp();

 private:
  Result Execute(const ScriptCommand& c);
  // Runs a frame; false once the host stops.
  bool Step();
  bool Steps(int64_t frames);
  int64_t FramesFor(double seconds) const;
  Result Fail(const ScriptCommand& c, std::string message) const;
  Result Stopped(const ScriptCommand& c) const;
  Result WaitFor(const ScriptCommand& c);
  Result Swipe(const ScriptCommand& c);
  Result Tap(const ScriptCommand& c);
  Result Clear(const ScriptCommand& c);
  Result Type(const ScriptCommand& c);
  Result Expect(const ScriptCommand& c);
  std::string SceneName() const;
  std::string StateShown() const;

  ScriptHost& m_Host;
  bool m_Stopped = false;
  std::vector<VisibleText> m_Texts;  // scratch
};

}  // namespace automation
