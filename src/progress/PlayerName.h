#pragma once
// The rule for a name typed for the high-score table: control characters, invisible format
// characters and malformed UTF-8 are dropped, blanks at either end are trimmed, runs of
// blanks inside become one space, and at most k_MaxLength characters (code points) are kept. A
// name with nothing left is empty, and the result screen then files the score under the
// default name. The name saved is the name shown.

#include <cstdint>
#include <string>
#include <string_view>

class PlayerName {
 public:
  static constexpr int32_t k_MaxLength = 16;  // characters
  static constexpr const char* k_Default = "Alley Tom";

  // The cleaned name; empty when nothing printable is left.
  static std::string Clean(std::string_view typed, int32_t maxLength = k_MaxLength);
};
