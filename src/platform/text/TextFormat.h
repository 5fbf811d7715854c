#pragma once
// Fills a message's placeholders: "{name}" takes the argument called name, wherever the
// language put it ("{count} fishbones" / "Fischgräten: {count}"); "{{" and "}}" are a
// brace. A placeholder without an argument stays as written, so a fault shows instead of
// vanishing (and the catalogue check finds it first: every translation keeps the English
// message's placeholders).
//
// Numbers are written in plain digits ("1500", "-3"), the same in every language.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

class TextArg {
 public:
  TextArg(std::string_view name, std::string_view text) : m_Name(name), m_Text(text) {}
  TextArg(std::string_view name, const char* text) : m_Name(name), m_Text(text) {}
  TextArg(std::string_view name, const std::string& text) : m_Name(name), m_Text(text) {}
  template <class N>
    requires(std::is_integral_v<N> && !std::is_same_v<N, bool> && !std::is_same_v<N, char>)
  TextArg(std::string_view name, N number) : m_Name(name) {
    SetNumber(static_cast<int64_t>(number));
  }

  std::string_view name() const { return m_Name; }
  std::string_view text() const { return m_Length ? std::string_view(m_Digits, m_Length) : m_Text; }

 private:
  void SetNumber(int64_t n);
  std::string_view m_Name, m_Text;
  char m_Digits[24] = {};
  uint8_t m_Length = 0;  // digits in m_Digits; 0 for a text argument
};

// `pattern` with its placeholders filled.
std::string Format(std::string_view pattern, std::initializer_list<TextArg> args);
// The same into `out` (cleared first): no allocation once `out` has grown to the text's size.
void FormatInto(std::string& out, std::string_view pattern, std::initializer_list<TextArg> args);

}  // namespace engine
