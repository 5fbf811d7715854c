#include "progress/PlayerName.h"

namespace {

// Length of the well-formed UTF-8 sequence at the start of `s` and its code point; 0 when
// the bytes there are not one (a stray byte, an overlong form, a surrogate).
int Decode(std::string_view s, uint32_t& cp) {
  if (s.empty()) return 0;
  const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char c = b(0);
  int len = 0;
  uint32_t min = 0;
  if (c < 0x80) {
    cp = c;
    return 1;
  }
  if ((c & 0xE0) == 0xC0) {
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
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

// Control characters, and the invisible format characters (zero-width spaces and joiners,
// direction overrides, the byte-order mark) that would make two names look alike or turn
// the row's text around.
bool IsControl(uint32_t cp) {
  return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0) || (cp >= 0x200B && cp <= 0x200F) ||
         (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2060 && cp <= 0x206F) || cp == 0xFEFF;
}

// Blanks a player types between words: space, no-break space, the Unicode spaces, ideographic space.
bool IsBlank(uint32_t cp) {
  return cp == 0x20 || cp == 0xA0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) || cp == 0x202F ||
         cp == 0x205F || cp == 0x3000;
}

}  // namespace

std::string PlayerName::Clean(std::string_view typed, int32_t maxLength) {
  std::string out;
  int32_t count = 0;
  bool pendingBlank = false;
  size_t i = 0;
  while (i < typed.size()) {
    uint32_t cp = 0;
    const int len = Decode(typed.substr(i), cp);
    if (len == 0) {
      ++i;
      continue;
    }
    const std::string_view bytes = typed.substr(i, static_cast<size_t>(len));
    i += static_cast<size_t>(len);
    // A tab or a line break between words counts as a blank; other controls go.
    if (IsBlank(cp) || cp == '\t' || cp == '\n' || cp == '\r') {
      pendingBlank = count > 0;
      continue;
    }
    if (IsControl(cp)) continue;
    const int32_t need = pendingBlank ? 2 : 1;
    if (maxLength > 0 && count + need > maxLength) break;
    if (pendingBlank) {
      out.push_back(' ');
      ++count;
      pendingBlank = false;
    }
    out.append(bytes);
    ++count;
  }
  return out;
}
