#include "automation/ScriptRunner.h"

// Sections: running, frames, waiting, pointer gestures, typing, expectations, the help.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "automation/ScriptParser.h"
#include "automation/UiQuery.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Handle.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace automation {

using engine::Input;
using engine::KeyCode;
using engine::Vector2;
using Kind = ScriptCommand::Kind;

namespace {

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

engine::InputField* FocusedField() {
  engine::Engine* e = engine::Engine::currentOrNull();
  engine::UiSystem* ui = e ? e->FindSystem<engine::UiSystem>() : nullptr;
  return ui ? ui->focusedField() : nullptr;
}

// The key a character is typed with on a keyboard, or None.
KeyCode KeyOf(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'a'));
  if (c >= 'A' && c <= 'Z') return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - 'A'));
  if (c >= '0' && c <= '9') return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (c - '0'));
  if (c == ' ') return KeyCode::Space;
  return KeyCode::None;
}

}  // namespace

// ---- running ----

ScriptRunner::Result ScriptRunner::Run(const Script& script) {
  m_Stopped = false;
  for (size_t i = 0; i < script.commands.size(); ++i) {
    const ScriptCommand& c = script.commands[i];
    Result r = Execute(c);
    if (!r.ok) {
      // The game quitting during the last line ends the script as it meant to.
      if (m_Stopped && i + 1 == script.commands.size() && engine::Application::quitRequested()) return {};
      return r;
    }
  }
  return {};
}

ScriptRunner::Result ScriptRunner::Fail(const ScriptCommand& c, std::string message) const {
  return Result{false, c.line, std::move(message)};
}

ScriptRunner::Result ScriptRunner::Stopped(const ScriptCommand& c) const {
  return Fail(c, "the run stopped before this line ended: " + m_Host.stopReason());
}

ScriptRunner::Result ScriptRunner::Execute(const ScriptCommand& c) {
  switch (c.kind) {
    case Kind::Wait:
      return Steps(FramesFor(c.seconds)) ? Result{} : Stopped(c);
    case Kind::WaitForState:
    case Kind::WaitForText:
    case Kind::WaitForScene:
      return WaitFor(c);
    case Kind::Swipe:
      return Swipe(c);
    case Kind::Tap:
      return Tap(c);
    case Kind::Clear:
      return Clear(c);
    case Kind::Type:
      return Type(c);
    case Kind::Key:
    case Kind::Hold: {
      Input::FeedKey(c.key, true);
      const bool ran = Steps(c.kind == Kind::Key ? 1 : std::max<int64_t>(1, FramesFor(c.seconds)));
      Input::FeedKey(c.key, false);
      return ran && Step() ? Result{} : Stopped(c);
    }
    case Kind::Axis: {
      Input::FeedAxis(c.text, static_cast<float>(c.value));
      const bool ran = Steps(std::max<int64_t>(1, FramesFor(c.seconds)));
      Input::FeedAxis(c.text, 0.0f);
      return ran && Step() ? Result{} : Stopped(c);
    }
    case Kind::ExpectState:
    case Kind::ExpectText:
    case Kind::ExpectNoText:
    case Kind::ExpectScene:
      return Expect(c);
    case Kind::Dump:
      UiQuery::CollectVisibleTexts(m_Texts);
      if (onDump) onDump(UiQuery::DumpJson(SceneName(), m_Host.topState(), m_Texts, engine::Screen::height()));
      return {};
    case Kind::Shot: {
      if (!m_Host.hasWindow()) {
        if (onNote) onNote(c.line, "shot " + c.text + " skipped: there is no window (run with --window)");
        return {};
      }
      const std::string why = m_Host.Shot(c.text);
      if (!why.empty()) return m_Stopped ? Stopped(c) : Fail(c, "cannot write the screenshot " + c.text + ": " + why);
      return {};
    }
  }
  return {};
}

// ---- frames ----

bool ScriptRunner::Step() {
  if (m_Stopped) return false;
  if (!m_Host.Frame()) m_Stopped = true;
  return !m_Stopped;
}

bool ScriptRunner::Steps(int64_t frames) {
  for (int64_t i = 0; i < frames; ++i)
    if (!Step()) return false;
  return true;
}

int64_t ScriptRunner::FramesFor(double seconds) const {
  const double dt = m_Host.frameSeconds();
  return dt > 0 ? static_cast<int64_t>(std::llround(seconds / dt)) : 0;
}

// ---- waiting ----

std::string ScriptRunner::SceneName() const {
  engine::Scene* s = engine::SceneManager::GetActiveScene();
  return s ? s->name() : std::string();
}

std::string ScriptRunner::StateShown() const {
  const auto state = m_Host.topState();
  return state ? "the top state is " + Quoted(*state) : "the scene " + Quoted(SceneName()) + " has no state stack";
}

ScriptRunner::Result ScriptRunner::WaitFor(const ScriptCommand& c) {
  const auto holds = [&] {
    switch (c.kind) {
      case Kind::WaitForState: return m_Host.topState() == c.text;
      case Kind::WaitForScene: return SceneName() == c.text;
      default:
        UiQuery::CollectVisibleTexts(m_Texts);
        return UiQuery::AnyContains(m_Texts, c.text);
    }
  };
  const int64_t limit = FramesFor(c.seconds);
  for (int64_t i = 0;; ++i) {
    if (holds()) return {};
    if (i >= limit) break;
    if (!Step()) return Stopped(c);
  }
  char secs[32];
  std::snprintf(secs, sizeof secs, "%g", c.seconds);
  std::string seen;
  switch (c.kind) {
    case Kind::WaitForState:
      return Fail(c, "waited " + std::string(secs) + " s for state " + Quoted(c.text) + "; " + StateShown());
    case Kind::WaitForScene:
      return Fail(c, "waited " + std::string(secs) + " s for scene " + Quoted(c.text) + "; the scene is " +
                         Quoted(SceneName()));
    default:
      return Fail(c, "waited " + std::string(secs) + " s for a visible text containing " + Quoted(c.text) +
                         "; the visible texts are " + UiQuery::Listing(m_Texts));
  }
}

// ---- pointer gestures ----

ScriptRunner::Result ScriptRunner::Swipe(const ScriptCommand& c) {
  const Vector2 centre(static_cast<float>(engine::Screen::width()) * 0.5f,
                       static_cast<float>(engine::Screen::height()) * 0.5f);
  const float reach = static_cast<float>(engine::Screen::width()) * 0.1f;
  Vector2 d(0.0f);
  switch (c.direction) {
    case SwipeDirection::Left: d = {-reach, 0}; break;
    case SwipeDirection::Right: d = {reach, 0}; break;
    case SwipeDirection::Up: d = {0, reach}; break;
    case SwipeDirection::Down: d = {0, -reach}; break;
  }
  Input::FeedTouchDown(kFinger, centre);
  if (!Step()) return Stopped(c);
  Input::FeedTouchMove(kFinger, centre + d);
  if (!Step()) return Stopped(c);
  Input::FeedTouchUp(kFinger, centre + d);
  return Step() ? Result{} : Stopped(c);
}

ScriptRunner::Result ScriptRunner::Tap(const ScriptCommand& c) {
  UiQuery::CollectVisibleTexts(m_Texts);
  const UiQuery::TapChoice choice = UiQuery::ChooseTapTarget(m_Texts, c.text, c.hasNear ? &c.near : nullptr);
  if (!choice.ok) return Fail(c, "tap " + Quoted(c.text) + ": " + choice.error);
  if (std::string why = UiQuery::CheckTapPoint(m_Texts[choice.text], choice.point); !why.empty())
    return Fail(c, "tap " + Quoted(c.text) + ": " + why);
  Input::FeedTouchDown(kFinger, choice.point);
  if (!Step()) return Stopped(c);
  Input::FeedTouchUp(kFinger, choice.point);
  return Step() ? Result{} : Stopped(c);
}

// ---- typing ----

ScriptRunner::Result ScriptRunner::Clear(const ScriptCommand& c) {
  engine::Handle<engine::InputField> field = FocusedField();
  if (!field) return Fail(c, "clear: no text field is focused (tap one first)");
  // End puts the caret after the last character; then one Backspace per frame.
  Input::FeedKey(KeyCode::End, true);
  if (!Step()) return Stopped(c);
  Input::FeedKey(KeyCode::End, false);
  const int most = engine::Text::GlyphCount(field->text()) + 1;
  for (int i = 0; i < most && field && !field->text().empty(); ++i) {
    if (FocusedField() != field.get()) break;
    Input::FeedKey(KeyCode::Backspace, false);
    Input::FeedKey(KeyCode::Backspace, true);
    if (!Step()) return Stopped(c);
  }
  Input::FeedKey(KeyCode::Backspace, false);
  if (!Step()) return Stopped(c);
  if (!field) return Fail(c, "clear: the field went away");
  if (!field->text().empty())
    return Fail(c, "clear: the field still shows " + Quoted(field->text()) +
                       (FocusedField() != field.get() ? " (it lost its focus)" : ""));
  return {};
}

ScriptRunner::Result ScriptRunner::Type(const ScriptCommand& c) {
  if (!FocusedField()) return Fail(c, "type: no text field is focused (tap one first)");
  // One character per frame, with its key down in that frame as a keyboard sends them.
  KeyCode held = KeyCode::None;
  size_t i = 0;
  while (i < c.text.size()) {
    size_t len = 1;
    while (i + len < c.text.size() && (static_cast<unsigned char>(c.text[i + len]) & 0xC0) == 0x80) ++len;
    if (held != KeyCode::None) Input::FeedKey(held, false);
    held = len == 1 ? KeyOf(c.text[i]) : KeyCode::None;
    if (held != KeyCode::None) Input::FeedKey(held, true);
    Input::FeedText(std::string_view(c.text).substr(i, len));
    i += len;
    if (!Step()) return Stopped(c);
  }
  if (held != KeyCode::None) Input::FeedKey(held, false);
  return Step() ? Result{} : Stopped(c);
}

// ---- expectations ----

ScriptRunner::Result ScriptRunner::Expect(const ScriptCommand& c) {
  switch (c.kind) {
    case Kind::ExpectState:
      if (m_Host.topState() == c.text) return {};
      return Fail(c, "expected state " + Quoted(c.text) + "; " + StateShown());
    case Kind::ExpectScene:
      if (SceneName() == c.text) return {};
      return Fail(c, "expected scene " + Quoted(c.text) + "; the scene is " + Quoted(SceneName()));
    case Kind::ExpectText:
      UiQuery::CollectVisibleTexts(m_Texts);
      if (UiQuery::AnyContains(m_Texts, c.text)) return {};
      return Fail(c, "expected a visible text containing " + Quoted(c.text) + "; the visible texts are " +
                         UiQuery::Listing(m_Texts));
    default: {
      UiQuery::CollectVisibleTexts(m_Texts);
      std::vector<VisibleText> shown;
      for (const VisibleText& v : m_Texts)
        if (v.text.find(c.text) != std::string::npos) shown.push_back(v);
      if (shown.empty()) return {};
      return Fail(c, "expected no visible text containing " + Quoted(c.text) + "; it shows in " +
                         UiQuery::Listing(shown));
    }
  }
}

// ---- the help ----

std::string ScriptRunner::LanguageHelp() {
  return std::string(
             "Scripts (--script FILE): one command per line; words are separated by spaces, texts\n"
             "go in double quotes (\\\" and \\\\ inside them), # at the start of a word begins a comment.\n"
             "Input goes the way a player's does: swipes and taps are a finger on the touch screen,\n"
             "keys and typing the keyboard; the UI's hit-testing decides what a tap presses.\n"
             "\n"
             "  wait SECONDS                    run SECONDS of frames\n"
             "  wait-for state NAME [TIMEOUT]   run frames until the top screen state is NAME\n"
             "  wait-for text \"TEXT\" [TIMEOUT]  ... until some visible text contains TEXT\n"
             "  wait-for scene NAME [TIMEOUT]   ... until the active scene is NAME\n"
             "                                  (TIMEOUT in seconds, 10 by default; a failure after it)\n"
             "  swipe left|right|up|down        a swipe from the screen's centre (3 frames)\n"
             "  tap \"LABEL\" [near \"TEXT\"]       a tap (2 frames) at the centre of the visible,\n"
             "                                  interactable button, selectable or text field showing\n"
             "                                  LABEL as a whole text (spaces at its ends aside; a field\n"
             "                                  shows its text or placeholder and is focused by the tap);\n"
             "                                  with near, of several such the one closest on screen to\n"
             "                                  the visible text TEXT (equal to it, else containing it).\n"
             "                                  None, a covered one, or several without near: a failure\n"
             "  clear                           empty the focused text field (End, then Backspaces)\n"
             "  type \"TEXT\"                     type TEXT into the focused field, a key per frame\n"
             "  key NAME                        press and release a key (2 frames)\n"
             "  hold KEY SECONDS                hold a key down for SECONDS\n"
             "  axis NAME VALUE SECONDS         hold the Horizontal or Vertical axis at VALUE (-1..1)\n"
             "  expect state NAME               the top screen state is NAME\n"
             "  expect text \"TEXT\"              some visible text contains TEXT\n"
             "  expect no text \"TEXT\"           no visible text contains TEXT\n"
             "  expect scene NAME               the active scene is NAME\n"
             "  dump                            print one JSON line on standard output:\n"
             "                                  {\"scene\": NAME, \"state\": TOP_STATE or null, \"texts\":\n"
             "                                  [{\"text\": T, \"rect\": [x, y, w, h], \"button\": B,\n"
             "                                  \"interactable\": B}, ...]}, every visible text with\n"
             "                                  its rectangle in screen pixels from the top-left corner\n"
             "                                  (as in a screenshot); button: a tap on it presses a\n"
             "                                  button or selectable\n"
             "  shot FILE                       write the next frame as a PNG (with --window; headless\n"
             "                                  the line is skipped with a note)\n"
             "\n"
             "Visible: drawn on the last frame, at least partly on the screen and not clipped away by a\n"
             "scrolling list. A line that cannot be read stops the script before it starts (its\n"
             "number and why, status 2); a line that fails prints its number, what was expected and\n"
             "what was seen (status 1).\n"
             "Keys: ") +
         ScriptParser::KeyNames() + "\n";
}

}  // namespace automation
