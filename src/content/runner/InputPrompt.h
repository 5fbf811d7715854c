#pragma once
// A prompt that names the controls the way the player plays: its label reads the caption
// for the kind of device last used (Input::lastInputKind()), "Swipe up" for a finger,
// "Press the up arrow" for a keyboard, "Press up on the d-pad" for a gamepad, and follows a
// change of device while it is shown.

#include <array>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/input/InputKind.h"

namespace engine {
class Text;
}  // namespace engine

class InputPrompt final : public engine::Behaviour {
  ENGINE_COMPONENT(InputPrompt)
 public:
  static constexpr size_t kKinds = 4;

  engine::Handle<engine::Text> label;      // null: nothing to write
  std::array<std::string, kKinds> captions;  // by InputKind: touch, mouse, keyboard, gamepad

  const std::string& CaptionFor(engine::InputKind kind) const;

  void OnEnable() override;
  void Update() override;

 private:
  void Apply();
};
