/*
 * Decodes one code point: the lead byte gives the length and top bits, and each following byte
 * adds six bits, so C3 A9 becomes 0xE9.
 */
#include "platform/core/Utf8.h"

namespace engine {

int Utf8::Decode(std::string_view s, uint32_t& cp) {
  const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  if (s.empty()) return 0;
  const unsigned char c = b(0);
  int len = 0;
  uint32_t min = 0;
  if (c < 0x80) {
    cp = c;
    return 1;
  } else if ((c & 0xE0) == 0xC0) {
    len = 2, cp = c & 0x1F, min = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    len = 3, cp = c & 0x0F, min = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    len = 4, cp = c & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (s.size() < static_cast<size_t>(len)) return 0;
  for (int i = 1; i < len; ++i) {
    if ((b(static_cast<size_t>(i)) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(static_cast<size_t>(i)) & 0x3F);
  }
  // C0 80 would yield 0, below the two-byte minimum of 0x80, and is refused. cp may already be
  // overwritten when 0 is returned.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

}  // namespace engine
