#pragma once
// Which plural form of a message a number takes, as a catalogue's header says it:
//   "nplurals=2; plural=(n != 1);"          English, German, Spanish
//   "nplurals=2; plural=(n > 1);"           French, Brazilian Portuguese (0 takes the singular)
//   "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);"
// The expression is C's: n, whole numbers, ( ), ! * / % + - < > <= >= == != && || ?:, with C's
// precedence; n is unsigned and so is the arithmetic (a division by zero gives 0).
//
// Parse compiles the text once into a small program; Form runs it without allocating. A
// header Parse refuses (a missing part, a character outside the language, nesting deeper
// than k_MaxDepth, more than k_MaxNodes steps, nplurals outside 1..k_MaxForms) leaves the
// rule as it was and says why; the default rule is English's.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PluralRule {
 public:
  static constexpr int k_MaxForms = 6;
  static constexpr int k_MaxDepth = 40;
  static constexpr size_t k_MaxNodes = 256;

  PluralRule();

  // Reads "nplurals=N; plural=EXPR;" (the value of a header's Plural-Forms line, spaces
  // anywhere, the last semicolon optional). False with `why` set when it cannot.
  bool Parse(std::string_view header, std::string& why);

  int count() const { return m_Count; }
  // The form for `n`, 0 .. count() - 1. An expression that gives a number past the last
  // form gives the last form.
  int Form(uint64_t n) const;

 private:
  enum class Op : uint8_t {
    Number, N, Not, Mul, Div, Mod, Add, Sub, Less, Greater, LessEq, GreaterEq, Eq, NotEq, And, Or, Choose
  };
  struct Node {
    Op op = Op::Number;
    uint64_t value = 0;       // Number
    int32_t a = -1, b = -1, c = -1;  // operands (indices into m_Nodes)
  };
  struct Parser;
  uint64_t Eval(int32_t node, uint64_t n) const;

  std::vector<Node> m_Nodes;
  int32_t m_Root = 0;
  int m_Count = 2;
};

}  // namespace engine
