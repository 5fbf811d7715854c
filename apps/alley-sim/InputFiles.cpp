#include "InputFiles.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "SimOptions.h"
#include "automation/ScriptParser.h"
#include "platform/io/FileSystem.h"

namespace sim {

namespace {
constexpr size_t kMaxInputBytes = 1 << 20;  // scripts and gesture files are a few kilobytes
}  // namespace

const char* FileKind(mode_t m) {
  if (S_ISDIR(m)) return "a folder";
  if (S_ISFIFO(m)) return "a FIFO";
  if (S_ISCHR(m) || S_ISBLK(m)) return "a device";
  if (S_ISSOCK(m)) return "a socket";
  return "not a plain file";
}

// The open does not wait for a FIFO's writer, and the kind is checked on what was opened.
std::string ReadInputFile(const std::string& path, const std::string& what) {
  using Status = engine::FileSystem::ReadStatus;
  std::vector<uint8_t> bytes;
  engine::FileSystem::ReadError e;
  if (!engine::FileSystem::ReadAll(path, bytes, e, kMaxInputBytes)) {
    switch (e.status) {
      case Status::NotAFile: Fail("the " + what + " " + path + " is " + e.detail + ", not a regular file");
      case Status::TooLarge: Fail("the " + what + " " + path + " is larger than 1 MiB");
      default: Fail("cannot read the " + what + " " + path + ": " + e.detail);
    }
  }
  return std::string(bytes.begin(), bytes.end());
}

automation::Script ReadScript(const std::string& path) {
  automation::Script script;
  std::vector<automation::ScriptError> errors;
  if (!automation::ScriptParser::Parse(ReadInputFile(path, "script"), script, errors)) {
    for (const automation::ScriptError& e : errors)
      std::fprintf(stderr, "alley-sim: %s:%d: %s\n", path.c_str(), e.line, e.message.c_str());
    std::exit(2);
  }
  return script;
}

}  // namespace sim
