// Reading UI scripts: every command in its good forms, and the bad lines a script writer
// makes, each refused with its line number and a reason that says what the line should be.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/ScriptParser.h"

using automation::Script;
using automation::ScriptCommand;
using automation::ScriptError;
using automation::ScriptParser;
using automation::SwipeDirection;
using engine::KeyCode;
using Kind = ScriptCommand::Kind;

namespace {

// Feeds the parser single lines, then one whole script, and checks the command or the error that
// comes back. The table tests go through One, which passes the fixed line number 7 and returns
// either a command or nothing plus a message. Good rows compare the command's fields and bad rows
// look for a part of the message. The last test uses Parse, which numbers the lines itself and
// reads on past a bad one, collecting commands and errors side by side.
std::optional<ScriptCommand> One(const std::string& line, std::string& error) {
  error.clear();
  return ScriptParser::ParseLine(line, 7, error);
}

}  // namespace

TEST(ScriptParser, GoodLinesGiveTheirCommands) {
  struct Case {
    const char* line;
    Kind kind;
    std::string text;
    double seconds;
    std::string near;  // "" = no near
  };
  // The timeout a wait-for gets when its line gives none. Taken from the parser, so the rows hold
  // if the default changes.
  const double t = ScriptParser::kDefaultTimeout;
  // Names and files may be bare or quoted, but a text to find, tap or type is always quoted. Tabs
  // and leading spaces only separate words, and # starts a comment except inside quotes. In
  // quotes, a backslash escapes a quote or another backslash, so the row with "hi" yields plain
  // quotes and one backslash. A plain wait may be 0 seconds, as the second row shows.
  const Case cases[] = {
      {"wait 1.5", Kind::Wait, "", 1.5, ""},
      {"  wait\t0   # a comment", Kind::Wait, "", 0, ""},
      {"wait-for state Game", Kind::WaitForState, "Game", t, ""},
      {"wait-for state GameOver 3", Kind::WaitForState, "GameOver", 3, ""},
      {"wait-for text \"Run!\" 0.5", Kind::WaitForText, "Run!", 0.5, ""},
      {"wait-for scene MenuScene", Kind::WaitForScene, "MenuScene", t, ""},
      {"tap \"Run again\"", Kind::Tap, "Run again", 0, ""},
      {"tap \"Buy\" near \"Magnet\"", Kind::Tap, "Buy", 0, "Magnet"},
      {"tap \"say \\\"hi\\\" \\\\ bye\"", Kind::Tap, "say \"hi\" \\ bye", 0, ""},
      {"tap \"# not a comment\"", Kind::Tap, "# not a comment", 0, ""},
      {"type \"Zoë 9\"", Kind::Type, "Zoë 9", 0, ""},
      {"clear", Kind::Clear, "", 0, ""},
      {"expect state Loadout", Kind::ExpectState, "Loadout", 0, ""},
      {"expect state \"Two words\"", Kind::ExpectState, "Two words", 0, ""},
      {"expect text \"83m\"", Kind::ExpectText, "83m", 0, ""},
      {"expect no text \"Paused\"", Kind::ExpectNoText, "Paused", 0, ""},
      {"expect scene main", Kind::ExpectScene, "main", 0, ""},
      {"dump", Kind::Dump, "", 0, ""},
      {"shot out/loadout.png", Kind::Shot, "out/loadout.png", 0, ""},
      {"shot \"with space.png\"", Kind::Shot, "with space.png", 0, ""},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto cmd = One(c.line, error);
    ASSERT_TRUE(cmd) << c.line << ": " << error;
    EXPECT_EQ(cmd->kind, c.kind) << c.line;
    // The number given to One must come back unchanged, since the runner reports failures by it.
    EXPECT_EQ(cmd->line, 7) << c.line;
    EXPECT_EQ(cmd->text, c.text) << c.line;
    EXPECT_DOUBLE_EQ(cmd->seconds, c.seconds) << c.line;
    // The flag and the text must agree: a tap without near has the flag off and an empty string.
    EXPECT_EQ(cmd->hasNear, !c.near.empty()) << c.line;
    EXPECT_EQ(cmd->near, c.near) << c.line;
  }
}

TEST(ScriptParser, GesturesKeysAndAxes) {
  struct Case {
    const char* line;
    Kind kind;
    SwipeDirection direction;
    KeyCode key;
    double seconds;
    double value;
  };
  // Filler for the rows that are not swipes; their direction is not compared.
  const auto L = SwipeDirection::Left;
  // Key names ignore case and have short forms: esc is Escape, ENTER is Return, left is LeftArrow
  // and 7 is Alpha7. An axis line gives its value before its seconds, the reverse of the columns
  // here: "axis Horizontal -1 2" means value -1 for 2 seconds, so its row ends in 2, -1. Exponents
  // are read too, so 1e-1 is 0.1 seconds.
  const Case cases[] = {
      {"swipe left", Kind::Swipe, SwipeDirection::Left, KeyCode::None, 0, 0},
      {"swipe right", Kind::Swipe, SwipeDirection::Right, KeyCode::None, 0, 0},
      {"swipe up", Kind::Swipe, SwipeDirection::Up, KeyCode::None, 0, 0},
      {"swipe down", Kind::Swipe, SwipeDirection::Down, KeyCode::None, 0, 0},
      {"key Escape", Kind::Key, L, KeyCode::Escape, 0, 0},
      {"key esc", Kind::Key, L, KeyCode::Escape, 0, 0},
      {"key ENTER", Kind::Key, L, KeyCode::Return, 0, 0},
      {"key left", Kind::Key, L, KeyCode::LeftArrow, 0, 0},
      {"key q", Kind::Key, L, KeyCode::Q, 0, 0},
      {"key 7", Kind::Key, L, KeyCode::Alpha7, 0, 0},
      {"key Alpha0", Kind::Key, L, KeyCode::Alpha0, 0, 0},
      {"key F12", Kind::Key, L, KeyCode::F12, 0, 0},
      {"key JoystickButton7", Kind::Key, L, KeyCode::JoystickButton7, 0, 0},
      {"key PageDown", Kind::Key, L, KeyCode::PageDown, 0, 0},
      {"hold Space 0.25", Kind::Hold, L, KeyCode::Space, 0.25, 0},
      {"axis Horizontal -1 2", Kind::Axis, L, KeyCode::None, 2, -1},
      {"axis Vertical 0.5 1e-1", Kind::Axis, L, KeyCode::None, 0.1, 0.5},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto cmd = One(c.line, error);
    ASSERT_TRUE(cmd) << c.line << ": " << error;
    EXPECT_EQ(cmd->kind, c.kind) << c.line;
    if (c.kind == Kind::Swipe) {
      EXPECT_EQ(cmd->direction, c.direction) << c.line;
    }
    // Compared for swipes and axes as well, where the key must stay None.
    EXPECT_EQ(cmd->key, c.key) << c.line;
    EXPECT_DOUBLE_EQ(cmd->seconds, c.seconds) << c.line;
    EXPECT_DOUBLE_EQ(cmd->value, c.value) << c.line;
  }
}

TEST(ScriptParser, BadLinesSayWhy) {
  struct Case {
    const char* line;
    const char* reason;  // a part of the message
  };
  // Each row breaks one rule. Numbers must be plain decimals: nan and 0x10 are refused, though C's
  // strtod would read them, and so is a wait of 2000000 seconds. A timeout, hold or axis time must
  // be above 0, while a plain wait may be 0. Words left over after a complete command are errors,
  // never ignored. A quoted word cannot stand for a command or a key, and messages show it with
  // its quotes, as in unknown key "A".
  const Case cases[] = {
      {"jump", "unknown command jump"},
      {"\"tap\"", "starts with a command"},
      {"wait", "wait takes a number of seconds"},
      {"wait soon", "not soon"},
      {"wait -1", "not -1"},
      {"wait nan", "not nan"},
      {"wait 0x10", "not 0x10"},
      {"wait 2000000", "not 2000000"},
      {"wait 1 2", "unexpected 2 after wait"},
      {"wait-for", "wait-for takes state NAME"},
      {"wait-for state", "needs a NAME"},
      {"wait-for text Run", "needs a quoted"},
      {"wait-for text \"Run\" 0", "TIMEOUT of wait-for"},
      {"wait-for text \"Run\" later", "not later"},
      {"wait-for text \"Run\" 1 2", "unexpected 2"},
      {"wait-for no text \"x\"", "wait-for takes"},
      {"wait-for button \"x\"", "not button"},
      {"swipe", "swipe takes left, right, up or down"},
      {"swipe sideways", "not sideways"},
      {"swipe left right", "unexpected right"},
      {"tap Run", "tap takes a quoted"},
      {"tap \"\"", "tap takes a quoted"},
      {"tap \"Buy\" by \"Magnet\"", "only near"},
      {"tap \"Buy\" near Magnet", "near takes a quoted"},
      {"tap \"Buy\" near", "near takes a quoted"},
      {"tap \"Buy\" near \"A\" \"B\"", "unexpected \"B\""},
      {"tap \"Run", "not closed"},
      {"tap \"Run\"!", "a space must follow"},
      {"tap Ru\"n\"", "a quote inside the word"},
      {"tap \"a\\nb\"", "unknown escape \\n"},
      {"type \"\"", "not empty"},
      {"type hello", "type takes a quoted"},
      {"type \"tab\there\"", "control characters"},
      {"type \"\xff\"", "not UTF-8"},
      {"clear now", "unexpected now"},
      {"dump all", "unexpected all"},
      {"key", "takes a KEY"},
      {"key Hyper", "unknown key Hyper"},
      {"key F13", "unknown key F13"},
      {"key \"A\"", "unknown key \"A\""},
      {"key A B", "unexpected B"},
      {"hold Space", "hold takes a KEY and a number"},
      {"hold Space 0", "hold takes a KEY and a number"},
      {"hold Nothing 1", "unknown key Nothing"},
      {"axis Horizontal 1", "axis takes NAME"},
      {"axis Sideways 1 1", "Horizontal or Vertical, not Sideways"},
      {"axis Horizontal 2 1", "from -1 to 1, not 2"},
      {"axis Horizontal 1 0", "above 0"},
      {"expect", "expect takes state NAME"},
      {"expect text", "needs a quoted"},
      {"expect text \"\"", "not empty"},
      {"expect no \"x\"", "expect no takes text"},
      {"expect state Game 3", "unexpected 3"},
      {"expect colour red", "not colour"},
      {"shot", "shot takes a FILE"},
      {"shot a.png b.png", "unexpected b.png"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(One(c.line, error)) << c.line;
    // Only a part has to match, so the wording around it can change; a miss prints the whole
    // message.
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.line << " gave: " << error;
  }
}

TEST(ScriptParser, AWholeScriptReportsEveryBadLineByNumber) {
  const std::string source =
      "# start\n"
      "wait-for state Game\n"
      "\n"
      "   \t\n"
      "tap \"Run!\r\n"  // line 5: an unclosed quote (a Windows line end is only a space)
      "swipe left\r\n"
      "frobnicate\n"   // line 7
      "dump";          // no newline at the end
  Script script;
  std::vector<ScriptError> errors;
  // One bad line is enough for false, yet the good lines are still handed over, as the checks
  // below show.
  EXPECT_FALSE(ScriptParser::Parse(source, script, errors));
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].line, 5);
  EXPECT_NE(errors[0].message.find("not closed"), std::string::npos) << errors[0].message;
  EXPECT_EQ(errors[1].line, 7);
  ASSERT_EQ(script.commands.size(), 3u);
  EXPECT_EQ(script.commands[0].line, 2);
  EXPECT_EQ(script.commands[1].line, 6);
  EXPECT_EQ(script.commands[2].line, 8);
  EXPECT_EQ(script.commands[2].kind, Kind::Dump);

  // Both outputs still hold the last call's three commands and two errors, so this also shows that
  // Parse empties them first. An empty source is a valid script with nothing to do.
  EXPECT_TRUE(ScriptParser::Parse("", script, errors));
  EXPECT_TRUE(script.commands.empty());
  EXPECT_TRUE(errors.empty());
}
