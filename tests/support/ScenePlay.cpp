#include "support/ScenePlay.h"

#include <gtest/gtest.h>

#include "content/menus/MenuWidgets.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace testing_support {

std::string ActiveScene() {
  engine::Scene* s = engine::SceneManager::GetActiveScene();
  return s ? s->name() : "";
}

std::vector<engine::Button*> ButtonsCaptioned(const std::string& caption) {
  std::vector<engine::Button*> out;
  for (engine::Button* b : ComponentsInScenes<engine::Button>()) {
    const engine::Text* t = MenuWidgets::CaptionOf(b);
    if (t && t->text == caption && b->gameObject()->activeInHierarchy()) out.push_back(b);
  }
  return out;
}

bool Shows(const std::string& text) {
  for (const engine::Text* t : ComponentsInScenes<engine::Text>())
    if (t->text == text && t->gameObject()->activeInHierarchy()) return true;
  return false;
}

void TapButton(const std::string& caption, float dt) {
  const std::vector<engine::Button*> found = ButtonsCaptioned(caption);
  ASSERT_EQ(found.size(), 1u) << "one button \"" << caption << "\" in " << ActiveScene();
  const engine::Vector2 at = found[0]->GetComponent<engine::RectTransform>()->worldRect().center();
  engine::Input::FeedTouchDown(0, at);
  engine::Engine::current().Frame(dt);
  engine::Input::FeedTouchUp(0, at);
  engine::Engine::current().Frame(dt);
}

void PressKey(engine::KeyCode key, float dt) {
  engine::Input::FeedKey(key, true);
  engine::Engine::current().Frame(dt);
  engine::Input::FeedKey(key, false);
  engine::Engine::current().Frame(dt);
}

}  // namespace testing_support
