#include "platform/text/PluralRule.h"

// Sections: parsing; evaluating.

#include <cctype>

namespace engine {

PluralRule::PluralRule() {
  // n != 1
  m_Nodes = {Node{Op::N}, Node{Op::Number, 1}, Node{Op::NotEq, 0, 0, 1}};
  m_Root = 2;
}

// ---- parsing ----

// Recursive descent over C's precedence levels, lowest first:
//   choose := or ('?' choose ':' choose)?
//   or := and ('||' and)*      and := eq ('&&' eq)*
//   eq := rel (('=='|'!=') rel)*      rel := add (('<'|'>'|'<='|'>=') add)*
//   add := mul (('+'|'-') mul)*       mul := unary (('*'|'/'|'%') unary)*
//   unary := '!' unary | 'n' | NUMBER | '(' choose ')'
struct PluralRule::Parser {
  std::string_view s;
  size_t i = 0;
  int depth = 0;
  std::vector<Node> nodes;
  std::string why;

  void Skip() {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  }
  bool Take(std::string_view token) {
    Skip();
    if (s.substr(i, token.size()) != token) return false;
    // "<" is not the start of "<=", "!" not of "!=".
    if (token.size() == 1 && i + 1 < s.size() && s[i + 1] == '=' && (token == "<" || token == ">" || token == "!"))
      return false;
    i += token.size();
    return true;
  }
  bool Fail(std::string message) {
    if (why.empty()) why = std::move(message);
    return false;
  }
  int32_t Add(Node n) {
    if (nodes.size() >= k_MaxNodes) {
      Fail("the expression is longer than " + std::to_string(k_MaxNodes) + " steps");
      return -1;
    }
    nodes.push_back(n);
    return static_cast<int32_t>(nodes.size() - 1);
  }
  int32_t Binary(Op op, int32_t a, int32_t b) { return a < 0 || b < 0 ? -1 : Add(Node{op, 0, a, b}); }

  int32_t Choose() {
    if (++depth > k_MaxDepth) {
      Fail("the expression nests deeper than " + std::to_string(k_MaxDepth));
      return -1;
    }
    int32_t cond = Or();
    if (cond >= 0 && Take("?")) {
      const int32_t yes = Choose();
      if (yes < 0) return -1;
      if (!Take(":")) {
        Fail("a '?' without its ':' at " + std::to_string(i));
        return -1;
      }
      const int32_t no = Choose();
      cond = no < 0 ? -1 : Add(Node{Op::Choose, 0, cond, yes, no});
    }
    --depth;
    return cond;
  }
  int32_t Or() {
    int32_t a = And();
    while (a >= 0 && Take("||")) a = Binary(Op::Or, a, And());
    return a;
  }
  int32_t And() {
    int32_t a = Eq();
    while (a >= 0 && Take("&&")) a = Binary(Op::And, a, Eq());
    return a;
  }
  int32_t Eq() {
    int32_t a = Rel();
    while (a >= 0) {
      if (Take("=="))
        a = Binary(Op::Eq, a, Rel());
      else if (Take("!="))
        a = Binary(Op::NotEq, a, Rel());
      else
        break;
    }
    return a;
  }
  int32_t Rel() {
    int32_t a = Sum();
    while (a >= 0) {
      if (Take("<="))
        a = Binary(Op::LessEq, a, Sum());
      else if (Take(">="))
        a = Binary(Op::GreaterEq, a, Sum());
      else if (Take("<"))
        a = Binary(Op::Less, a, Sum());
      else if (Take(">"))
        a = Binary(Op::Greater, a, Sum());
      else
        break;
    }
    return a;
  }
  int32_t Sum() {
    int32_t a = Product();
    while (a >= 0) {
      if (Take("+"))
        a = Binary(Op::Add, a, Product());
      else if (Take("-"))
        a = Binary(Op::Sub, a, Product());
      else
        break;
    }
    return a;
  }
  int32_t Product() {
    int32_t a = Unary();
    while (a >= 0) {
      if (Take("*"))
        a = Binary(Op::Mul, a, Unary());
      else if (Take("/"))
        a = Binary(Op::Div, a, Unary());
      else if (Take("%"))
        a = Binary(Op::Mod, a, Unary());
      else
        break;
    }
    return a;
  }
  int32_t Unary() {
    if (++depth > k_MaxDepth) {
      Fail("the expression nests deeper than " + std::to_string(k_MaxDepth));
      return -1;
    }
    int32_t out = -1;
    Skip();
    if (Take("!")) {
      const int32_t a = Unary();
      out = a < 0 ? -1 : Add(Node{Op::Not, 0, a});
    } else if (Take("(")) {
      out = Choose();
      if (out >= 0 && !Take(")")) {
        Fail("a '(' without its ')' at " + std::to_string(i));
        out = -1;
      }
    } else if (i < s.size() && s[i] == 'n') {
      ++i;
      out = Add(Node{Op::N});
    } else if (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
      uint64_t v = 0;
      while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        if (v > 1000000000u) {
          Fail("a number too large at " + std::to_string(i));
          return -1;
        }
        v = v * 10 + static_cast<uint64_t>(s[i++] - '0');
      }
      out = Add(Node{Op::Number, v});
    } else {
      Fail(i < s.size() ? "'" + std::string(1, s[i]) + "' at " + std::to_string(i) + " is not part of a plural rule"
                        : std::string("the expression ends early"));
    }
    --depth;
    return out;
  }
};

namespace {

// The text after "name=" up to the next ';' (or the end), trimmed; false when there is no
// "name=" in `header`.
bool Field(std::string_view header, std::string_view name, std::string_view& value) {
  for (size_t at = header.find(name); at != std::string_view::npos; at = header.find(name, at + 1)) {
    if (at > 0 && std::isalnum(static_cast<unsigned char>(header[at - 1]))) continue;
    size_t i = at + name.size();
    while (i < header.size() && header[i] == ' ') ++i;
    if (i >= header.size() || header[i] != '=') continue;
    ++i;
    size_t end = header.find(';', i);
    if (end == std::string_view::npos) end = header.size();
    value = header.substr(i, end - i);
    while (!value.empty() && std::isspace(static_cast<unsigned char>(value.front()))) value.remove_prefix(1);
    while (!value.empty() && std::isspace(static_cast<unsigned char>(value.back()))) value.remove_suffix(1);
    return true;
  }
  return false;
}

}  // namespace

bool PluralRule::Parse(std::string_view header, std::string& why) {
  std::string_view count, expr;
  if (!Field(header, "nplurals", count)) {
    why = "no nplurals";
    return false;
  }
  // "plural=" also ends "nplurals=": Field skips a name preceded by a letter.
  if (!Field(header, "plural", expr)) {
    why = "no plural expression";
    return false;
  }
  int forms = 0;
  for (char c : count) {
    if (!std::isdigit(static_cast<unsigned char>(c)) || forms > k_MaxForms) {
      why = "nplurals=" + std::string(count) + " is not a number from 1 to " + std::to_string(k_MaxForms);
      return false;
    }
    forms = forms * 10 + (c - '0');
  }
  if (forms < 1 || forms > k_MaxForms) {
    why = "nplurals=" + std::string(count) + " is not a number from 1 to " + std::to_string(k_MaxForms);
    return false;
  }
  Parser p;
  p.s = expr;
  const int32_t root = p.Choose();
  p.Skip();
  if (root >= 0 && p.i != expr.size()) p.Fail("'" + std::string(1, expr[p.i]) + "' at " + std::to_string(p.i) + " is left over");
  if (!p.why.empty() || root < 0) {
    why = "the plural expression \"" + std::string(expr) + "\": " + (p.why.empty() ? "cannot be read" : p.why);
    return false;
  }
  m_Nodes = std::move(p.nodes);
  m_Root = root;
  m_Count = forms;
  return true;
}

// ---- evaluating ----

uint64_t PluralRule::Eval(int32_t index, uint64_t n) const {
  const Node& x = m_Nodes[static_cast<size_t>(index)];
  switch (x.op) {
    case Op::Number: return x.value;
    case Op::N: return n;
    case Op::Not: return Eval(x.a, n) == 0;
    case Op::And: return Eval(x.a, n) != 0 && Eval(x.b, n) != 0;
    case Op::Or: return Eval(x.a, n) != 0 || Eval(x.b, n) != 0;
    case Op::Choose: return Eval(x.a, n) != 0 ? Eval(x.b, n) : Eval(x.c, n);
    default: break;
  }
  const uint64_t a = Eval(x.a, n), b = Eval(x.b, n);
  switch (x.op) {
    case Op::Mul: return a * b;
    case Op::Div: return b == 0 ? 0 : a / b;
    case Op::Mod: return b == 0 ? 0 : a % b;
    case Op::Add: return a + b;
    case Op::Sub: return a - b;
    case Op::Less: return a < b;
    case Op::Greater: return a > b;
    case Op::LessEq: return a <= b;
    case Op::GreaterEq: return a >= b;
    case Op::Eq: return a == b;
    case Op::NotEq: return a != b;
    default: return 0;
  }
}

int PluralRule::Form(uint64_t n) const {
  const uint64_t form = Eval(m_Root, n);
  return form >= static_cast<uint64_t>(m_Count) ? m_Count - 1 : static_cast<int>(form);
}

}  // namespace engine
