#include "platform/text/TextFormat.h"

#include <charconv>

namespace engine {

void TextArg::SetNumber(int64_t n) {
  const auto r = std::to_chars(m_Digits, m_Digits + sizeof m_Digits, n);
  m_Length = static_cast<uint8_t>(r.ptr - m_Digits);
}

void FormatInto(std::string& out, std::string_view pattern, std::initializer_list<TextArg> args) {
  out.clear();
  for (size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
      out.push_back(c);
      i += 2;
      continue;
    }
    if (c == '{') {
      const size_t close = pattern.find('}', i + 1);
      if (close != std::string_view::npos) {
        const std::string_view name = pattern.substr(i + 1, close - i - 1);
        const TextArg* found = nullptr;
        for (const TextArg& a : args)
          if (a.name() == name) found = &a;
        if (found) {
          out.append(found->text());
          i = close + 1;
          continue;
        }
      }
    }
    out.push_back(c);
    ++i;
  }
}

std::string Format(std::string_view pattern, std::initializer_list<TextArg> args) {
  std::string out;
  out.reserve(pattern.size() + 16);
  FormatInto(out, pattern, args);
  return out;
}

}  // namespace engine
