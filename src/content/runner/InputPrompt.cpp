#include "content/runner/InputPrompt.h"

#include "platform/input/Input.h"
#include "platform/ui/Text.h"

const std::string& InputPrompt::CaptionFor(engine::InputKind kind) const {
  const auto i = static_cast<size_t>(kind);
  return captions[i < kKinds ? i : 0];
}

void InputPrompt::OnEnable() { Apply(); }

void InputPrompt::Update() { Apply(); }

void InputPrompt::Apply() {
  engine::Text* text = label.get();
  if (!text) return;
  // Written only when the device changes, so a shown prompt costs a comparison a frame.
  const std::string& caption = CaptionFor(engine::Input::lastInputKind());
  if (text->text != caption) text->text = caption;
}
