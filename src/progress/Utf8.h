#pragma once
// UTF-8 checking and repair for the strings of the save file. Bytes that are not well-formed
// UTF-8 become U+FFFD, one replacement per maximal ill-formed subpart (the Unicode
// recommendation that .NET's UTF8Encoding and every web browser follow), so a name damaged
// on disk reads the same here as it did on the platform the save format comes from.

#include <string>
#include <string_view>

class Utf8 {
 public:
  // True when `bytes` is well-formed UTF-8 (no overlongs, no surrogates, nothing past
  // U+10FFFF).
  static bool IsValid(std::string_view bytes);
  // Appends `bytes` to `out`, each maximal ill-formed subpart replaced by U+FFFD (EF BF BD).
  static void AppendRepaired(std::string_view bytes, std::string& out);
  static std::string Repaired(std::string_view bytes);
};
