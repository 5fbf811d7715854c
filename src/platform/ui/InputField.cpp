#include "platform/ui/InputField.h"

// Sections: UTF-8 checks, text, focus, typing.

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Utf8.h"
#include "platform/input/Input.h"
#include "platform/ui/UiSystem.h"

namespace engine {

// ---- UTF-8 checks ----

namespace {

bool Printable(uint32_t cp) { return cp >= 0x20 && cp != 0x7F && !(cp >= 0x80 && cp < 0xA0); }

// Byte offset of character `index` in a well-formed string.
size_t ByteOffset(const std::string& s, int index) {
  // Each step passes one lead byte and its continuation bytes. An index past the end gives the
  // string's size, and a negative one gives 0.
  size_t i = 0;
  int n = 0;
  while (i < s.size() && n < index) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    ++n;
  }
  return i;
}

}  // namespace

int InputField::AppendSanitized(std::string& out, std::string_view in, int limit) {
  int have = Text::GlyphCount(out);
  int added = 0;
  size_t i = 0;
  while (i < in.size()) {
    uint32_t cp = 0;
    const int len = Utf8::Decode(in.substr(i), cp);
    if (len == 0) {  // a stray byte: skip it
      ++i;
      continue;
    }
    if (Printable(cp)) {
      // Checked only for printable characters, so dropped ones use up none of the limit.
      // Characters already in `out` do count.
      if (limit > 0 && have >= limit) break;
      out.append(in.substr(i, static_cast<size_t>(len)));
      ++have;
      ++added;
    }
    i += static_cast<size_t>(len);
  }
  return added;
}

// ---- text ----

void InputField::setText(std::string_view text) { Assign(text, true); }
void InputField::SetTextWithoutNotify(std::string_view text) { Assign(text, false); }

void InputField::Assign(std::string_view text, bool notify) {
  m_Edit->scratch.clear();
  AppendSanitized(m_Edit->scratch, text, characterLimit);
  if (m_Edit->scratch == m_Text) return;
  m_Text.swap(m_Edit->scratch);
  m_Edit->allSelected = false;  // the text selected is gone
  m_Edit->caret = std::min(m_Edit->caret, Text::GlyphCount(m_Text));
  UpdateLabel();
  if (notify) onValueChanged.Invoke(m_Text);
}

void InputField::setCaretPosition(int caret) { m_Edit->caret = std::clamp(caret, 0, Text::GlyphCount(m_Text)); }

size_t InputField::caretByteOffset() const { return ByteOffset(m_Text, m_Edit->caret); }

void InputField::UpdateLabel() {
  if (Text* t = textComponent.get()) t->text = m_Text;
  if (Graphic* p = placeholder.get()) p->setEnabled(m_Text.empty());
}

void InputField::ShowFocus() {
  if (GameObject* go = focusIndicator.get(); go && go->activeSelf() != m_Edit->focused) go->SetActive(m_Edit->focused);
}

// ---- focus ----

void InputField::ActivateInputField() {
  if (m_Edit->focused || !IsInteractable()) return;
  m_Edit->focused = true;
  m_Edit->originalText = m_Text;
  m_Edit->caret = Text::GlyphCount(m_Text);
  m_Edit->allSelected = onFocusSelectAll && !m_Text.empty();
  ShowFocus();
  UiSystem& ui = Engine::current().System<UiSystem>();
  ui.SetFocusedField(this);
  // A field focused from code is selected too, so that a press elsewhere ends the edit.
  if (ui.selectedGameObject() != gameObject()) ui.SetSelectedGameObject(gameObject());
}

void InputField::DeactivateInputField() {
  if (!m_Edit->focused) return;
  m_Edit->focused = false;
  m_Edit->allSelected = false;
  ShowFocus();
  if (Engine* e = Engine::currentOrNull())
    if (auto* ui = e->FindSystem<UiSystem>()) ui->ClearFocusedField(this);
  onEndEdit.Invoke(m_Text);
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  UpdateLabel();
  ShowFocus();
}

void InputField::OnDisable() {
  // Ends the edit first, while the base class has not yet handled the disabling.
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::OnPointerDown(PointerEventData& e) {
  // A press on the field being edited keeps its text: the selection ends, the caret stays.
  const bool editing = m_Edit->focused;
  Selectable::OnPointerDown(e);  // selects the field, which focuses it
  if (editing)
    EndSelection(false, m_Edit->caret);
  else if (IsInteractable())
    ActivateInputField();
}

// ---- typing ----

bool InputField::InsertTyped(std::string_view typed) {
  m_Edit->scratch.clear();
  const int limit = characterLimit > 0 ? characterLimit - Text::GlyphCount(m_Text) : 0;
  // A full field must stop here, because a limit of 0 would mean no limit to AppendSanitized. With
  // a limit of 10 and 8 characters present, typing "abc" inserts "ab".
  if (characterLimit > 0 && limit <= 0) return false;
  const int added = AppendSanitized(m_Edit->scratch, typed, limit);
  if (added == 0) return false;
  // The byte offset is taken from the old text and caret, so the caret may advance only
  // afterwards.
  m_Text.insert(caretByteOffset(), m_Edit->scratch);
  m_Edit->caret += added;
  return true;
}

bool InputField::EraseAt(int index) {
  if (index < 0 || index >= Text::GlyphCount(m_Text)) return false;
  // Both offsets are found before erasing, so a multi-byte character goes as a whole.
  const size_t a = ByteOffset(m_Text, index), b = ByteOffset(m_Text, index + 1);
  m_Text.erase(a, b - a);
  return true;
}

bool InputField::EndSelection(bool replace, int caret) {
  m_Edit->allSelected = false;
  if (!replace) {
    setCaretPosition(caret);
    return false;
  }
  m_Edit->caret = 0;
  if (m_Text.empty()) return false;
  m_Text.clear();
  return true;
}

void InputField::ProcessTyping() {
  if (!m_Edit->focused) return;
  bool changed = false;
  const bool erase = Input::GetKeyDown(KeyCode::Backspace) || Input::GetKeyDown(KeyCode::Delete);
  if (m_Edit->allSelected) {
    // Typing, Backspace or Delete replace the selected text; a caret key leaves it, the
    // caret at the start (Left, Home) or the end (Right, End).
    m_Edit->scratch.clear();
    const bool typed = AppendSanitized(m_Edit->scratch, Input::inputString(), 0) > 0;
    const bool toStart = Input::GetKeyDown(KeyCode::LeftArrow) || Input::GetKeyDown(KeyCode::Home);
    const bool toEnd = Input::GetKeyDown(KeyCode::RightArrow) || Input::GetKeyDown(KeyCode::End);
    if (typed || erase) {
      changed = EndSelection(true, 0);
      if (typed) changed |= InsertTyped(Input::inputString());
    } else if (toStart || toEnd) {
      EndSelection(false, toStart ? 0 : Text::GlyphCount(m_Text));
    }
  } else {
    changed = InsertTyped(Input::inputString());
    if (Input::GetKeyDown(KeyCode::Backspace) && m_Edit->caret > 0 && EraseAt(m_Edit->caret - 1)) {
      --m_Edit->caret;
      changed = true;
    }
    if (Input::GetKeyDown(KeyCode::Delete)) changed |= EraseAt(m_Edit->caret);
    if (Input::GetKeyDown(KeyCode::LeftArrow)) setCaretPosition(m_Edit->caret - 1);
    if (Input::GetKeyDown(KeyCode::RightArrow)) setCaretPosition(m_Edit->caret + 1);
    if (Input::GetKeyDown(KeyCode::Home)) m_Edit->caret = 0;
    if (Input::GetKeyDown(KeyCode::End)) m_Edit->caret = Text::GlyphCount(m_Text);
  }
  if (changed) {
    UpdateLabel();
    onValueChanged.Invoke(m_Text);
  }
  const bool submit = Input::GetKeyDown(KeyCode::Return);
  const bool cancel = Input::GetKeyDown(KeyCode::Escape);
  if (!submit && !cancel) return;
  if (cancel && m_Text != m_Edit->originalText) {
    m_Text = m_Edit->originalText;
    m_Edit->caret = Text::GlyphCount(m_Text);
    UpdateLabel();
    onValueChanged.Invoke(m_Text);
  }
  // Ending the edit also gives up the selection, so a later press focuses again.
  UiSystem& ui = Engine::current().System<UiSystem>();
  if (ui.selectedGameObject() == gameObject()) ui.SetSelectedGameObject(nullptr);
  DeactivateInputField();
}

}  // namespace engine
