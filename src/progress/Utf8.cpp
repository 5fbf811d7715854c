#include "progress/Utf8.h"

#include <cstdint>

namespace {

// Length of the well-formed sequence starting at `i`, or 0 when it is ill-formed; then
// `subpart` holds how many bytes form the maximal ill-formed subpart (at least 1).
// The second-byte ranges are those of the Unicode table of well-formed byte sequences.
size_t SequenceAt(std::string_view s, size_t i, size_t& subpart) {
  const auto b0 = static_cast<uint8_t>(s[i]);
  subpart = 1;
  if (b0 < 0x80) return 1;
  size_t need;
  uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 3;
    if (b0 == 0xE0) lo = 0xA0;       // no overlongs
    if (b0 == 0xED) hi = 0x9F;       // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 4;
    if (b0 == 0xF0) lo = 0x90;       // no overlongs
    if (b0 == 0xF4) hi = 0x8F;       // nothing past U+10FFFF
  } else {
    return 0;  // 80..C1 and F5..FF never start a sequence
  }
  for (size_t k = 1; k < need; ++k) {
    if (i + k >= s.size()) {
      subpart = k;
      return 0;
    }
    const auto b = static_cast<uint8_t>(s[i + k]);
    const uint8_t l = k == 1 ? lo : 0x80, h = k == 1 ? hi : 0xBF;
    if (b < l || b > h) {
      subpart = k;
      return 0;
    }
  }
  return need;
}

}  // namespace

bool Utf8::IsValid(std::string_view bytes) {
  size_t sub;
  for (size_t i = 0; i < bytes.size();) {
    size_t n = SequenceAt(bytes, i, sub);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

void Utf8::AppendRepaired(std::string_view bytes, std::string& out) {
  size_t sub;
  size_t run = 0;  // start of the current stretch of good bytes, copied in one go
  for (size_t i = 0; i < bytes.size();) {
    size_t n = SequenceAt(bytes, i, sub);
    if (n != 0) {
      i += n;
      continue;
    }
    out.append(bytes.substr(run, i - run));
    out.append("\xEF\xBF\xBD");
    i += sub;
    run = i;
  }
  out.append(bytes.substr(run));
}

std::string Utf8::Repaired(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  AppendRepaired(bytes, out);
  return out;
}
