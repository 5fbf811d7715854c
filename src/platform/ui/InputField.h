#pragma once
// A one-line text field. A press on it (when interactable) focuses it; while focused it
// takes the text typed this frame (engine::Input::inputString()), Backspace and Delete,
// the arrow keys, Home and End. Return ends the edit; Escape ends it and restores the
// text the field had when it was focused; so does losing focus (a press elsewhere, the
// field disabled), except that the text stays. Every end of an edit calls onEndEdit with
// the text; every change calls onValueChanged.
//
// Typed text is checked: malformed UTF-8 and control characters are dropped, and no more
// than characterLimit characters (code points; 0 = no limit) are kept, also for text set
// from code. While a field is focused the UI system asks the window backend to run the
// platform's text input (UiSystem::textInputActive()).
//
// textComponent shows the text (the field writes it); placeholder is shown while the text
// is empty. Both may be null.

#include <string>
#include <string_view>

#include "platform/core/Handle.h"
#include "platform/ui/Event.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace engine {

class InputField final : public Selectable {
  ENGINE_COMPONENT(InputField)
 public:
  InputField() = default;

  Handle<Text> textComponent;
  Handle<Graphic> placeholder;
  int characterLimit = 0;
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;

  const std::string& text() const { return m_Text; }
  // Sanitised and cut to characterLimit; notifies when it changed. The caret moves to the
  // end when it was past it.
  void setText(std::string_view text);
  void SetTextWithoutNotify(std::string_view text);

  bool isFocused() const { return m_Edit->focused; }
  // In characters, 0 .. the text's length.
  int caretPosition() const { return m_Edit->caret; }
  void setCaretPosition(int caret);
  // The caret as a byte offset into text().
  size_t caretByteOffset() const;

  // Focuses the field (when interactable); the caret goes to the end.
  void ActivateInputField();
  // Ends the edit (onEndEdit) when focused.
  void DeactivateInputField();

  // Called by the UI system once per frame while this field is focused.
  void ProcessTyping();

  void OnEnable() override;
  void OnDisable() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnSelect() override { ActivateInputField(); }
  void OnDeselect() override { DeactivateInputField(); }

  // Keeps only well-formed, printable UTF-8 of `in`, at most `limit` code points (0 = no
  // limit), appended to `out`. Returns the code points appended.
  static int AppendSanitized(std::string& out, std::string_view in, int limit);

 private:
  void Assign(std::string_view text, bool notify);
  void UpdateLabel();
  bool InsertTyped(std::string_view typed);
  bool EraseAt(int index);  // erases the character at `index` (characters)

  std::string m_Text;
  // The edit under way; a copy has the text and starts unfocused.
  struct RunState {
    std::string originalText;  // the text when focus began, for Escape
    std::string scratch;       // sanitised typing of this frame
    bool focused = false;
    int caret = 0;
  };
  Fresh<RunState> m_Edit;
};

}  // namespace engine
