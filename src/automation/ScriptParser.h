#pragma once
// Reads a UI script: one command per line, words separated by spaces, texts in double
// quotes (\" and \\ inside them), `#` at the start of a word begins a comment, blank lines
// are skipped. The commands and what they take are listed in ScriptRunner::LanguageHelp().
//
// Parsing reads the whole script before anything runs, so a bad line stops a script before
// its first frame; every bad line is reported with its number and why.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "automation/ScriptCommand.h"
#include "platform/input/KeyCode.h"

namespace automation {

class ScriptParser {
 public:
  // Seconds a wait-for waits when the line gives no timeout.
  static constexpr double kDefaultTimeout = 10.0;
  // The longest wait, hold or timeout a line may ask for (the longest run alley-sim makes).
  static constexpr double kMaxSeconds = 1e6;

  // Fills `script` with the commands of `source`; true when every line could be read, else
  // `errors` lists the bad lines (in order) and `script` holds the good ones.
  static bool Parse(std::string_view source, Script& script, std::vector<ScriptError>& errors);

  // One line (without its newline); nullopt for a blank or comment line. `error` is set and
  // nullopt returned for a bad line.
  static std::optional<ScriptCommand> ParseLine(std::string_view line, int number, std::string& error);

  // A key by name, ignoring case: the names of KeyNames() and a few short forms (Enter, Esc,
  // Left, Right, Up, Down, single letters and digits).
  static std::optional<engine::KeyCode> KeyFromName(std::string_view name);
  // The key names, for the help text.
  static std::string KeyNames();
};

}  // namespace automation
