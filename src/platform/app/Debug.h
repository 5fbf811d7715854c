#pragma once
// The log. Every line goes to stderr with its level and the most recent ones are kept in
// memory (the last kKeptLines; older ones are counted as dropped) so that tests and tools can
// read what was logged and clear it. Lines may name a context object (its name is printed).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/app/LogLines.h"

namespace engine {

class Object;

class Debug {
 public:
  static void Log(std::string_view message, const Object* context = nullptr);
  static void LogWarning(std::string_view message, const Object* context = nullptr);
  static void LogError(std::string_view message, const Object* context = nullptr);

  static constexpr size_t kKeptLines = 1000;

  // The last kKeptLines lines logged since the last ClearLines, oldest first.
  static const LogLines& Lines();
  static void ClearLines();
  // Lines logged since the last ClearLines that no longer are kept.
  static uint64_t DroppedLines();
  // True when a kept line of this level contains `text`.
  static bool Logged(LogLevel level, std::string_view text);
  // Count of kept lines of this level.
  static int Count(LogLevel level);

  // Tests and tools that print their own output can silence the stderr copy.
  static void SetEchoToStderr(bool echo);

 private:
  static void Write(LogLevel level, std::string_view message, const Object* context);
};

}  // namespace engine
