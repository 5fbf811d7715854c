/*
 * Remembers the finger's last place and the mouse position then, and compares the two on later
 * calls.
 */
#include "minis/PointerTrack.h"

#include "minis/PrimaryPointer.h"
#include "platform/input/Input.h"

using namespace engine;

Vector2 PointerTrack::Follow() {
  if (PrimaryPointer::fromFinger()) {
    m_Finger = PrimaryPointer::position();
    m_MouseThen = Input::mousePosition();
    m_Holding = true;
    return m_Finger;
  }
  // Exact equality is enough: an unmoved mouse reports the same position.
  if (m_Holding && Input::mousePosition() == m_MouseThen) return m_Finger;
  m_Holding = false;
  return Input::mousePosition();
}
