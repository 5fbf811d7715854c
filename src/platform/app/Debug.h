#pragma once
// The log. Every line goes to stderr with its level and is kept in memory so that tests can
// read what was logged and clear it. Lines may name a context object (its name is printed).

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string message;
  std::string context;  // name of the context object, empty when none was given
};

class Debug {
 public:
  static void Log(std::string_view message, const Object* context = nullptr);
  static void LogWarning(std::string_view message, const Object* context = nullptr);
  static void LogError(std::string_view message, const Object* context = nullptr);

  // What was logged since the last ClearLines, oldest first.
  static const std::vector<LogLine>& Lines();
  static void ClearLines();
  // True when a line of this level contains `text`.
  static bool Logged(LogLevel level, std::string_view text);
  // Count of lines of this level.
  static int Count(LogLevel level);

  // Tests and tools that print their own output can silence the stderr copy.
  static void SetEchoToStderr(bool echo);

 private:
  static void Write(LogLevel level, std::string_view message, const Object* context);
};

}  // namespace engine
