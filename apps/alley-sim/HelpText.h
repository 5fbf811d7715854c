#pragma once
// alley-sim's help: the usage lines, a blank line, then what the program does, its options,
// its summary fields and its exit status, as --help prints it (followed by the script
// language's own help). One text, kept apart from the code that parses the options, so a
// manual page can be made from it.

#include <string_view>

namespace sim {

extern const char kHelpText[];

// The usage lines that open kHelpText (up to its first blank line), with their newline.
std::string_view UsageLines();

}  // namespace sim
