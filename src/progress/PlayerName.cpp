#include "progress/PlayerName.h"

#include "platform/core/Utf8.h"

namespace {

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
    const int len = engine::Utf8::Decode(typed.substr(i), cp);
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
