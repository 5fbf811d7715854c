#pragma once
// UTF-8 as text fields, names and labels read it.

#include <cstdint>
#include <string_view>

namespace engine {

class Utf8 {
 public:
  // Length of the well-formed UTF-8 sequence at the start of `s` and its code point; 0 when
  // the bytes there are not one (empty, a stray byte, a cut-off sequence, an overlong form,
  // a surrogate, beyond U+10FFFF).
  static int Decode(std::string_view s, uint32_t& cp);
};

}  // namespace engine
