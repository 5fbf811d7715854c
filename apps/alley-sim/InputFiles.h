#pragma once
// The files alley-sim reads before anything runs: a script, a gesture file. Anything but a
// regular file of at most 1 MiB is refused (status 2, see SimOptions' Fail) before reading.

#include <sys/types.h>

#include <string>

#include "automation/ScriptCommand.h"

namespace sim {

// How a path that is not a regular file is named in a message ("a folder", "a FIFO", ...).
const char* FileKind(mode_t m);

// The whole of the regular file `path`; `what` names it in the reason ("script").
std::string ReadInputFile(const std::string& path, const std::string& what);

// The script in `path`; its wrong lines go to standard error and end the program (status 2).
automation::Script ReadScript(const std::string& path);

}  // namespace sim
