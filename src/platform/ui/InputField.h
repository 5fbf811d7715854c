#pragma once
// A one-line text field. A press on it (when interactable) focuses it; while focused it
// takes the text typed this frame (engine::Input::inputString()), Backspace and Delete,
// the arrow keys, Home and End. Return ends the edit; Escape ends it and restores the
// text the field had when it was focused; so does losing focus (a press elsewhere, the
// field disabled), except that the text stays. Every end of an edit calls onEndEdit with
// the text; every change calls onValueChanged.
//
// With onFocusSelectAll (the default) a field that takes focus has its whole text selected:
// the first typing, Backspace or Delete replaces it (so a name shown in the field is typed
// over, not added to), while an arrow, Home, End or a press on the field keeps the text and
// puts the caret where the key (or the end) says. The selection is drawn behind the text.
//
// Typed text is checked: malformed UTF-8 and control characters are dropped, and no more
// than characterLimit characters (code points; 0 = no limit) are kept, also for text set
// from code. While a field is focused the UI system asks the window backend to run the
// platform's text input (UiSystem::textInputActive()).
//
// textComponent shows the text (the field writes it); placeholder is shown while the text
// is empty; focusIndicator (a frame around the field, say) is active exactly while the field
// is focused, so the edit shows even while the blinking caret is off. All may be null.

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
  Handle<GameObject> focusIndicator;
  int characterLimit = 0;
  bool onFocusSelectAll = true;
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;

  const std::string& text() const { return m_Text; }
  // Sanitised and cut to characterLimit; notifies when it changed. The caret moves to the
  // end when it was past it.
  void setText(std::string_view text);
  void SetTextWithoutNotify(std::string_view text);

  bool isFocused() const { return m_Edit->focused; }
  // The whole text is selected (focused with onFocusSelectAll, nothing done to it yet).
  bool allSelected() const { return m_Edit->allSelected; }
  // In characters, 0 .. the text's length.
  int caretPosition() const { return m_Edit->caret; }
  void setCaretPosition(int caret);
  // The caret as a byte offset into text().
  size_t caretByteOffset() const;

  // Focuses the field (when interactable); the caret goes to the end, and with
  // onFocusSelectAll the whole text is selected.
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
  void ShowFocus();
  bool InsertTyped(std::string_view typed);
  // Ends a whole-text selection: with `replace` the text goes (the caret at 0) and true
  // comes back when there was text; else the caret goes to `caret`.
  bool EndSelection(bool replace, int caret);
  bool EraseAt(int index);  // erases the character at `index` (characters)

  std::string m_Text;
  // The edit under way; a copy has the text and starts unfocused.
  struct RunState {
    std::string originalText;  // the text when focus began, for Escape
    std::string scratch;       // sanitised typing of this frame
    bool focused = false;
    bool allSelected = false;
    int caret = 0;
  };
  Fresh<RunState> m_Edit;
};

}  // namespace engine
