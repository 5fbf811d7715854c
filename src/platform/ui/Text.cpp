#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace engine {

int Text::GlyphCount(std::string_view s) {
  int n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

float Text::preferredWidth() const {
  int longest = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    longest = std::max(longest, GlyphCount(std::string_view(text).substr(start, end - start)));
    start = end + 1;
  }
  return static_cast<float>(longest) * kGlyphAdvance * static_cast<float>(fontSize);
}

int Text::LineCount(float width) const {
  if (text.empty()) return 0;
  const float advance = kGlyphAdvance * static_cast<float>(fontSize);
  // Glyphs that fit on a line; at least one, so a very narrow label still ends.
  const int perLine = (!wrap || advance <= 0) ? 0 : std::max(1, static_cast<int>(std::floor(width / advance + 1e-4f)));
  int lines = 0;
  size_t start = 0;
  const std::string_view all(text);
  while (start <= all.size()) {
    size_t end = all.find('\n', start);
    if (end == std::string_view::npos) end = all.size();
    const std::string_view para = all.substr(start, end - start);
    if (perLine == 0) {
      ++lines;
    } else {
      // Greedy word wrap: words go on the line while they fit; a word longer than a line
      // is broken.
      int used = 0;
      int paraLines = 1;
      size_t i = 0;
      while (i < para.size()) {
        size_t sp = para.find(' ', i);
        if (sp == std::string_view::npos) sp = para.size();
        int word = GlyphCount(para.substr(i, sp - i));
        int need = used == 0 ? word : used + 1 + word;
        if (need <= perLine) {
          used = need;
        } else if (used == 0) {
          // The word alone is too long: it fills whole lines.
          paraLines += (word - 1) / perLine;
          used = (word - 1) % perLine + 1;
        } else {
          ++paraLines;
          paraLines += (word - 1) / perLine;
          used = word == 0 ? 0 : (word - 1) % perLine + 1;
        }
        i = sp + 1;
      }
      lines += paraLines;
    }
    start = end + 1;
  }
  return lines;
}

float Text::PreferredHeight(float width) const {
  return static_cast<float>(LineCount(width)) * kLineHeight * static_cast<float>(fontSize) * lineSpacing;
}

}  // namespace engine
