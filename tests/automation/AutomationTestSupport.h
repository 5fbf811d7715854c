#pragma once
// Small screens for the script tests: an engine on a 800 x 600 screen with one canvas at
// scale 1 (canvas units are pixels), helpers to add labels, buttons and text fields, and a
// script host that runs the engine's frames (at most `frameLimit`) and names the top state
// through a settable function.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "automation/ScriptHost.h"
#include "automation/ScriptParser.h"
#include "automation/ScriptRunner.h"
#include "platform/app/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace automation_test {

using namespace engine;

class EngineHost final : public automation::ScriptHost {
 public:
  explicit EngineHost(Engine& e) : m_Engine(e) {}
  bool Frame() override {
    if (frames >= frameLimit) {
      m_Reason = "out of frames";
      return false;
    }
    if (Application::quitRequested()) {
      m_Reason = "the game quit";
      return false;
    }
    if (beforeFrame) beforeFrame();
    m_Engine.Frame(static_cast<float>(frameSeconds()));
    ++frames;
    return true;
  }
  std::string stopReason() const override { return m_Reason; }
  double frameSeconds() const override { return 1.0 / 30.0; }
  std::optional<std::string> topState() const override { return state ? state() : std::nullopt; }

  int frames = 0;
  int frameLimit = 100000;
  std::function<std::optional<std::string>()> state;  // null: no state stack
  std::function<void()> beforeFrame;                   // runs after the script's feed

 private:
  Engine& m_Engine;
  std::string m_Reason;
};

class ScreenFixture : public testing::Test {
 protected:
  ScreenFixture() {
    Screen::SetSize(800, 600);
    canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Canvas>();
  }

  Transform* root() { return canvasObject->transform(); }

  // A rectangle anchored at its parent's centre, its centre at `center` (units from the
  // parent's centre, y up).
  RectTransform* Box(const char* name, Transform* parent, Vector2 center, Vector2 size) {
    RectTransform* rt = RectTransform::Create(name, parent);
    rt->anchoredPosition = center;
    rt->sizeDelta = size;
    return rt;
  }
  // A label filling `parent` (or a box of its own when `size` is given).
  Text* Label(Transform* parent, const char* text, Vector2 center = {0, 0}, Vector2 size = {0, 0}) {
    RectTransform* rt = Box("Label", parent, center, size);
    if (size == Vector2(0)) {
      rt->anchorMin = {0, 0};
      rt->anchorMax = {1, 1};
    }
    Text* t = rt->gameObject()->AddComponent<Text>();
    t->text = text;
    t->raycastTarget = false;
    return t;
  }
  // A button with an image and a caption; counts its clicks in `clicks` (may be null).
  Button* MakeButton(const char* name, Transform* parent, Vector2 center, Vector2 size, const char* caption,
                     int* clicks = nullptr) {
    RectTransform* rt = Box(name, parent, center, size);
    rt->gameObject()->AddComponent<Image>();
    Button* b = rt->gameObject()->AddComponent<Button>();
    if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
    Label(rt->transform(), caption);
    return b;
  }
  // A text field with its text label and a placeholder.
  InputField* MakeField(const char* name, Transform* parent, Vector2 center, const char* placeholder) {
    RectTransform* rt = Box(name, parent, center, {300, 50});
    rt->gameObject()->AddComponent<Image>();
    InputField* f = rt->gameObject()->AddComponent<InputField>();
    f->textComponent = Label(rt->transform(), "");
    f->placeholder = Label(rt->transform(), placeholder);
    return f;
  }

  // Runs `source` (which must parse); the result and the dumps.
  automation::ScriptRunner::Result Run(const std::string& source) {
    automation::Script script;
    std::vector<automation::ScriptError> errors;
    EXPECT_TRUE(automation::ScriptParser::Parse(source, script, errors)) << (errors.empty() ? "" : errors[0].message);
    automation::ScriptRunner runner(host);
    runner.onDump = [this](const std::string& line) { dumps.push_back(line); };
    return runner.Run(script);
  }

  Engine e;
  GameObject* canvasObject = nullptr;
  EngineHost host{e};
  std::vector<std::string> dumps;
};

}  // namespace automation_test
