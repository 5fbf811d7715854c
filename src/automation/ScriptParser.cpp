#include "automation/ScriptParser.h"

// Sections: words, numbers and names, keys, commands.

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "platform/ui/InputField.h"

namespace automation {

using engine::KeyCode;

namespace {

// ---- words ----

struct Word {
  std::string text;
  bool quoted = false;
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Splits a line into words; false with `why` for a quote that does not close, an unknown
// escape or text glued to a quoted word.
bool SplitWords(std::string_view line, std::vector<Word>& words, std::string& why) {
  size_t i = 0;
  while (i < line.size()) {
    if (IsSpace(line[i])) {
      ++i;
      continue;
    }
    if (line[i] == '#') break;  // a comment to the end of the line
    Word w;
    if (line[i] == '"') {
      w.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\') {
          if (i >= line.size()) break;
          const char e = line[i++];
          if (e != '"' && e != '\\') {
            why = std::string("unknown escape \\") + e + " in a quoted text (only \\\" and \\\\ are known)";
            return false;
          }
          w.text.push_back(e);
          continue;
        }
        w.text.push_back(c);
      }
      if (!closed) {
        why = "the quoted text is not closed";
        return false;
      }
      if (i < line.size() && !IsSpace(line[i]) && line[i] != '#') {
        why = "a space must follow the quoted text \"" + w.text + "\"";
        return false;
      }
    } else {
      while (i < line.size() && !IsSpace(line[i])) {
        if (line[i] == '"') {
          why = "a quote inside the word \"" + std::string(line.substr(0, i)) + "...\"; put texts in quotes of their own";
          return false;
        }
        w.text.push_back(line[i++]);
      }
    }
    // Texts must be printable UTF-8: what the screen shows and a field takes.
    std::string clean;
    engine::InputField::AppendSanitized(clean, w.text, 0);
    if (clean != w.text) {
      why = "\"" + clean + "\" holds control characters or bytes that are not UTF-8";
      return false;
    }
    words.push_back(std::move(w));
  }
  return true;
}

// ---- numbers and names ----

// A plain decimal number (digits, an optional sign, point and exponent), finite, in
// [lo, hi].
bool ParseNumber(const Word& w, double lo, double hi, double& out) {
  if (w.quoted || w.text.empty()) return false;
  for (char c : w.text)
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
      return false;
  char* end = nullptr;
  const double v = std::strtod(w.text.c_str(), &end);
  if (end != w.text.c_str() + w.text.size() || !std::isfinite(v) || v < lo || v > hi) return false;
  out = v;
  return true;
}

std::string Shown(const Word& w) { return w.quoted ? "\"" + w.text + "\"" : w.text; }

std::string SecondsRange() { return "a number of seconds from 0 to 1000000"; }

// ---- keys ----

struct KeyName {
  const char* name;
  KeyCode key;
};

constexpr KeyName kKeys[] = {
    {"Backspace", KeyCode::Backspace}, {"Tab", KeyCode::Tab}, {"Return", KeyCode::Return},
    {"Escape", KeyCode::Escape}, {"Space", KeyCode::Space}, {"Delete", KeyCode::Delete},
    {"UpArrow", KeyCode::UpArrow}, {"DownArrow", KeyCode::DownArrow}, {"RightArrow", KeyCode::RightArrow},
    {"LeftArrow", KeyCode::LeftArrow}, {"Insert", KeyCode::Insert}, {"Home", KeyCode::Home},
    {"End", KeyCode::End}, {"PageUp", KeyCode::PageUp}, {"PageDown", KeyCode::PageDown},
    {"LeftShift", KeyCode::LeftShift}, {"RightShift", KeyCode::RightShift},
    {"LeftControl", KeyCode::LeftControl}, {"RightControl", KeyCode::RightControl},
    {"LeftAlt", KeyCode::LeftAlt}, {"RightAlt", KeyCode::RightAlt},
    {"JoystickDpadUp", KeyCode::JoystickDpadUp}, {"JoystickDpadDown", KeyCode::JoystickDpadDown},
    {"JoystickDpadLeft", KeyCode::JoystickDpadLeft}, {"JoystickDpadRight", KeyCode::JoystickDpadRight},
};
constexpr KeyName kShortForms[] = {
    {"Enter", KeyCode::Return}, {"Esc", KeyCode::Escape}, {"Up", KeyCode::UpArrow},
    {"Down", KeyCode::DownArrow}, {"Left", KeyCode::LeftArrow}, {"Right", KeyCode::RightArrow},
};

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Parses "PREFIX<n>" with n in [0, max]; -1 when `name` is not of that form.
int NumberedName(std::string_view name, std::string_view prefix, int max) {
  if (name.size() <= prefix.size() || !SameIgnoringCase(name.substr(0, prefix.size()), prefix)) return -1;
  int n = 0;
  for (char c : name.substr(prefix.size())) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
    n = n * 10 + (c - '0');
    if (n > max) return -1;
  }
  return n;
}

}  // namespace

std::optional<KeyCode> ScriptParser::KeyFromName(std::string_view name) {
  if (name.size() == 1) {
    const unsigned char c = static_cast<unsigned char>(name[0]);
    if (std::isalpha(c)) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (std::tolower(c) - 'a'));
    if (std::isdigit(c)) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0'));
  }
  for (const KeyName& k : kKeys)
    if (SameIgnoringCase(name, k.name)) return k.key;
  for (const KeyName& k : kShortForms)
    if (SameIgnoringCase(name, k.name)) return k.key;
  if (int n = NumberedName(name, "Alpha", 9); n >= 0) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + n);
  if (int n = NumberedName(name, "F", 12); n >= 1) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1);
  if (int n = NumberedName(name, "JoystickButton", 7); n >= 0)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + n);
  return std::nullopt;
}

std::string ScriptParser::KeyNames() {
  std::string s = "A-Z, 0-9 (or Alpha0-Alpha9), F1-F12";
  for (const KeyName& k : kKeys) s += std::string(", ") + k.name;
  s += ", JoystickButton0-JoystickButton7; also";
  for (const KeyName& k : kShortForms) s += std::string(" ") + k.name;
  s += ". Case does not matter.";
  return s;
}

// ---- commands ----

std::optional<ScriptCommand> ScriptParser::ParseLine(std::string_view line, int number, std::string& error) {
  std::vector<Word> w;
  if (!SplitWords(line, w, error)) return std::nullopt;
  if (w.empty()) return std::nullopt;

  using Kind = ScriptCommand::Kind;
  ScriptCommand c;
  c.line = number;
  const std::string& verb = w[0].text;
  const size_t n = w.size();
  auto fail = [&](std::string why) -> std::optional<ScriptCommand> {
    error = std::move(why);
    return std::nullopt;
  };
  auto extra = [&](size_t from) -> std::optional<ScriptCommand> {
    return fail("unexpected " + Shown(w[from]) + " after " + verb);
  };
  if (w[0].quoted) return fail("a line starts with a command, not a quoted text");

  if (verb == "wait") {
    if (n < 2 || !ParseNumber(w[1], 0, kMaxSeconds, c.seconds))
      return fail("wait takes " + SecondsRange() + (n < 2 ? std::string() : ", not " + Shown(w[1])));
    if (n > 2) return extra(2);
    c.kind = Kind::Wait;
    return c;
  }

  if (verb == "wait-for" || verb == "expect") {
    const bool waiting = verb == "wait-for";
    const std::string forms = waiting ? "wait-for takes state NAME, text \"TEXT\" or scene NAME, then an optional TIMEOUT in seconds"
                                      : "expect takes state NAME, text \"TEXT\", no text \"TEXT\" or scene NAME";
    if (n < 2 || w[1].quoted) return fail(forms);
    size_t at = 2;
    const std::string what = w[1].text;
    if (what == "state" || what == "scene") {
      if (n < 3) return fail(verb + " " + what + " needs a NAME");
      c.kind = what == "state" ? (waiting ? Kind::WaitForState : Kind::ExpectState)
                               : (waiting ? Kind::WaitForScene : Kind::ExpectScene);
    } else if (what == "text") {
      if (n < 3 || !w[2].quoted) return fail(verb + " text needs a quoted \"TEXT\"");
      c.kind = waiting ? Kind::WaitForText : Kind::ExpectText;
    } else if (what == "no" && !waiting) {
      if (n < 3 || w[2].quoted || w[2].text != "text" || n < 4 || !w[3].quoted)
        return fail("expect no takes text \"TEXT\"");
      c.kind = Kind::ExpectNoText;
      at = 3;
    } else {
      return fail(forms + ", not " + Shown(w[1]));
    }
    c.text = w[at].text;
    if (c.text.empty()) return fail(verb + " " + what + " needs a name or text that is not empty");
    ++at;
    if (waiting) c.seconds = kDefaultTimeout;
    if (waiting && at < n) {
      if (!ParseNumber(w[at], 0, kMaxSeconds, c.seconds) || c.seconds <= 0)
        return fail("the TIMEOUT of wait-for is a number of seconds above 0 and up to 1000000, not " + Shown(w[at]));
      ++at;
    }
    if (at < n) return extra(at);
    return c;
  }

  if (verb == "swipe") {
    if (n < 2) return fail("swipe takes left, right, up or down");
    const std::string& d = w[1].text;
    if (d == "left") c.direction = SwipeDirection::Left;
    else if (d == "right") c.direction = SwipeDirection::Right;
    else if (d == "up") c.direction = SwipeDirection::Up;
    else if (d == "down") c.direction = SwipeDirection::Down;
    else return fail("swipe takes left, right, up or down, not " + Shown(w[1]));
    if (n > 2) return extra(2);
    c.kind = Kind::Swipe;
    return c;
  }

  if (verb == "tap") {
    if (n < 2 || !w[1].quoted || w[1].text.empty()) return fail("tap takes a quoted \"LABEL\", then optionally near \"TEXT\"");
    c.kind = Kind::Tap;
    c.text = w[1].text;
    if (n > 2) {
      if (w[2].quoted || w[2].text != "near") return fail("after tap \"LABEL\" only near \"TEXT\" may follow, not " + Shown(w[2]));
      if (n < 4 || !w[3].quoted || w[3].text.empty()) return fail("near takes a quoted \"TEXT\"");
      if (n > 4) return extra(4);
      c.hasNear = true;
      c.near = w[3].text;
    }
    return c;
  }

  if (verb == "clear" || verb == "dump") {
    if (n > 1) return extra(1);
    c.kind = verb == "clear" ? Kind::Clear : Kind::Dump;
    return c;
  }

  if (verb == "type") {
    if (n < 2 || !w[1].quoted || w[1].text.empty()) return fail("type takes a quoted \"TEXT\" that is not empty");
    if (n > 2) return extra(2);
    c.kind = Kind::Type;
    c.text = w[1].text;
    return c;
  }

  if (verb == "key" || verb == "hold") {
    const bool hold = verb == "hold";
    if (n < 2) return fail(verb + (hold ? " takes a KEY and a number of seconds" : " takes a KEY name"));
    const auto key = KeyFromName(w[1].text);
    if (w[1].quoted || !key) return fail("unknown key " + Shown(w[1]) + "; the keys are " + KeyNames());
    c.key = *key;
    size_t at = 2;
    if (hold) {
      if (n < 3 || !ParseNumber(w[2], 0, kMaxSeconds, c.seconds) || c.seconds <= 0)
        return fail("hold takes a KEY and a number of seconds above 0 and up to 1000000" +
                    (n < 3 ? std::string() : ", not " + Shown(w[2])));
      at = 3;
    }
    if (at < n) return extra(at);
    c.kind = hold ? Kind::Hold : Kind::Key;
    return c;
  }

  if (verb == "axis") {
    if (n < 4) return fail("axis takes NAME (Horizontal or Vertical), VALUE (-1 to 1) and SECONDS");
    if (w[1].quoted || (w[1].text != "Horizontal" && w[1].text != "Vertical"))
      return fail("axis NAME is Horizontal or Vertical, not " + Shown(w[1]));
    if (!ParseNumber(w[2], -1, 1, c.value)) return fail("axis VALUE is a number from -1 to 1, not " + Shown(w[2]));
    if (!ParseNumber(w[3], 0, kMaxSeconds, c.seconds) || c.seconds <= 0)
      return fail("axis SECONDS is a number above 0 and up to 1000000, not " + Shown(w[3]));
    if (n > 4) return extra(4);
    c.kind = Kind::Axis;
    c.text = w[1].text;
    return c;
  }

  if (verb == "shot") {
    if (n < 2 || w[1].text.empty()) return fail("shot takes a FILE to write the PNG to");
    if (n > 2) return extra(2);
    c.kind = Kind::Shot;
    c.text = w[1].text;
    return c;
  }

  return fail("unknown command " + Shown(w[0]) +
              "; the commands are wait, wait-for, swipe, tap, clear, type, key, hold, axis, expect, dump and shot");
}

bool ScriptParser::Parse(std::string_view source, Script& script, std::vector<ScriptError>& errors) {
  script.commands.clear();
  errors.clear();
  int number = 0;
  size_t start = 0;
  while (start < source.size()) {
    size_t end = source.find('\n', start);
    if (end == std::string_view::npos) end = source.size();
    ++number;
    std::string why;
    if (auto c = ParseLine(source.substr(start, end - start), number, why))
      script.commands.push_back(std::move(*c));
    else if (!why.empty())
      errors.push_back({number, std::move(why)});
    start = end + 1;
  }
  return errors.empty();
}

}  // namespace automation
