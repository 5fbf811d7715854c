/*
 * Funnels the three log calls into one writer, which stores the line in a shared ring and then,
 * unless the echo is off, prints it to stderr. The queries scan the same ring, so they no longer
 * find a line once newer ones have replaced it.
 */
#include "platform/app/Debug.h"

#include <cstdio>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace engine {
namespace {
// Built on first use, so logging already works during the construction of other globals.
LogLines& Store() {
  static LogLines lines(Debug::kKeptLines);
  return lines;
}
bool& Echo() {
  static bool echo = true;
  return echo;
}
const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}
}  // namespace

void Debug::Log(std::string_view m, const Object* c) { Write(LogLevel::Info, m, c); }
void Debug::LogWarning(std::string_view m, const Object* c) { Write(LogLevel::Warning, m, c); }
void Debug::LogError(std::string_view m, const Object* c) { Write(LogLevel::Error, m, c); }

const LogLines& Debug::Lines() { return Store(); }
void Debug::ClearLines() { Store().Clear(); }
uint64_t Debug::DroppedLines() { return Store().dropped(); }
void Debug::SetEchoToStderr(bool echo) { Echo() = echo; }

// An empty `text` matches any kept line of the level.
bool Debug::Logged(LogLevel level, std::string_view text) {
  for (const LogLine& l : Store())
    if (l.level == level && l.message.find(text) != std::string::npos) return true;
  return false;
}

int Debug::Count(LogLevel level) {
  int n = 0;
  for (const LogLine& l : Store()) n += l.level == level;
  return n;
}

void Debug::Write(LogLevel level, std::string_view message, const Object* context) {
  LogLines& lines = Store();
  // The context's name is stored rather than the object, so a line outlives the object it names.
  lines.Add(level, message, context ? std::string_view(context->name()) : std::string_view());
  // Printed from the stored copy because %s needs a terminating null, which a string_view does not
  // promise.
  const LogLine& line = lines.back();
  if (Echo()) {
    if (line.context.empty())
      std::fprintf(stderr, "[%s] %s\n", LevelName(level), line.message.c_str());
    else
      std::fprintf(stderr, "[%s] %s (%s)\n", LevelName(level), line.message.c_str(),
                   line.context.c_str());
  }
}

}  // namespace engine
