/*
 * Answers whether the bound input is down now by polling; nothing is remembered between calls.
 */
#include "minis/HeldButton.h"

#include "minis/PrimaryPointer.h"
#include "platform/input/Input.h"

using namespace engine;

bool HeldButton::IsHeld() const {
  switch (kind) {
    case Kind::PrimaryPointer:
      return PrimaryPointer::held() && !PrimaryPointer::overUi();
    case Kind::SecondaryPointer: {
      // Checked before the mouse and the fingers, so neither counts over the interface.
      if (PrimaryPointer::overUi()) return false;
      if (Input::GetMouseButton(1)) return true;
      int fingers = 0;
      for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch& t = Input::GetTouch(i);
        // Negative ids are left out, and a finger lifting this frame no longer counts.
        if (t.fingerId >= 0 && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) ++fingers;
      }
      return fingers >= 2;
    }
    case Kind::Key:
      return key != KeyCode::None && Input::GetKey(key);
  }
  return false;
}
