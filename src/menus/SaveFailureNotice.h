#pragma once
// A small notice over whatever screen is showing when the progress could not be saved:
// "Progress could not be saved" and the system's reason ("No space left on device"). It
// reads the player data's last save every frame: each new failed save shows it for
// k_ShowSeconds of real time (a paused game still counts), and a save that succeeds takes
// it away at once.
//
// It lives on a persistent object "SaveFailureNotice", made on first use by Ensure() and
// kept across scene loads, so any screen that saves calls Ensure() once when it starts. Its
// canvas (drawn above every screen, catching no presses) is built the first time it shows.

#include <cstdint>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Fresh.h"
#include "platform/core/Handle.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class SaveFailureNotice final : public engine::Behaviour {
  ENGINE_COMPONENT(SaveFailureNotice)
 public:
  static constexpr float k_ShowSeconds = 10.0f;
  static constexpr int k_SortingOrder = 1000;  // above every screen's canvas
  static constexpr const char* k_Title = "Progress could not be saved";

  // The notice, made on first use. Null only when no engine is running.
  static SaveFailureNotice* Ensure();
  // The notice if one has been made, else null.
  static SaveFailureNotice* instance();

  bool isShowing() const { return m_State->showing; }
  // What the notice says while it shows (title, a line break, the reason); empty otherwise.
  std::string message() const;

  void Update() override;
  void OnDisable() override;

 private:
  void Show(const std::string& reason);
  void Hide();
  void Build();

  struct State {
    uint32_t seenFailures = 0;  // the player data's failure count last looked at
    float shownAt = 0;          // unscaled time the notice last appeared
    bool showing = false;
  };
  engine::Fresh<State> m_State;
  engine::Handle<engine::GameObject> m_Canvas;  // null until the first show
  engine::Handle<engine::Text> m_Text;
  static engine::Handle<SaveFailureNotice> s_Instance;
};
