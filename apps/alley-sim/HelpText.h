#pragma once
// alley-sim's help: the usage line, a blank line, then what the program does, its options,
// its summary fields and its exit status, as --help prints it (followed by the script
// language's own help). One text, kept apart from the code that parses the options; the
// build makes the manual page alley-sim(1) from it with help2man, so it keeps help2man's
// layout (a "Usage:" line, option lines that start with a dash, "Heading:" lines).

#include <string>
#include <string_view>

namespace sim {

extern const char kHelpText[];

// What --help prints: kHelpText and, under its last heading, the script language's help.
std::string FullHelp();

// The usage line that opens kHelpText (up to its first blank line), with its newline.
std::string_view UsageLines();

}  // namespace sim
