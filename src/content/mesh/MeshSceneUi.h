#pragma once
// The screen over both mesh scenes: a one-line hint along the bottom, a status line at the
// top (the scene keeps it up to date), a "Menu" button in the top-right corner when there is
// a menu scene to go back to, and the MenuReturn keys.

#include <functional>
#include <string>

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class MeshSceneUi {
 public:
  struct Parts {
    engine::Text* status = nullptr;
    engine::GameObject* canvas = nullptr;
  };
  static Parts Build(const std::string& hint);

  // A centred panel with a message and one button, hidden until shown (SetActive).
  static engine::GameObject* Panel(engine::GameObject* canvas, const std::string& name, engine::Text** message,
                                   const std::string& caption, std::function<void()> onClick);
};
