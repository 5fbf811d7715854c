#pragma once
// Reading and playing the loaded scenes as a player does, for the tests of whole scenes:
// what they show (buttons by their caption, texts, components) and taps and key presses,
// each followed by a frame of the current engine at the test's step `dt`.

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/input/KeyCode.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

namespace engine {
class Button;
}  // namespace engine

namespace testing_support {

// The active scene's name, "" when none.
std::string ActiveScene();

// Every button of the loaded scenes, active in the hierarchy, whose caption (the label
// MenuWidgets gives a button) reads `caption`.
std::vector<engine::Button*> ButtonsCaptioned(const std::string& caption);

// Some text of the loaded scenes, active in the hierarchy, reads `text`.
bool Shows(const std::string& text);

// Every T on an object of the loaded scenes, scene by scene in object order.
template <class T>
std::vector<T*> ComponentsInScenes() {
  std::vector<T*> out;
  for (int i = 0; i < engine::SceneManager::sceneCount(); ++i) {
    engine::Scene* s = engine::SceneManager::GetSceneAt(i);
    for (size_t k = 0; k < s->objectCount(); ++k)
      if (T* c = s->objectAt(k)->GetComponent<T>()) out.push_back(c);
  }
  return out;
}

// A finger down on the middle of the one button captioned `caption`, a frame, up, a frame
// (a test failure, and nothing pressed, when there is not exactly one).
void TapButton(const std::string& caption, float dt);

// A key down for a frame, then up for a frame.
void PressKey(engine::KeyCode key, float dt);

}  // namespace testing_support
