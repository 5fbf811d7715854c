#pragma once
// A slider: a value between minValue and maxValue (0..1 unless set), shown by a fill
// rectangle stretched from the start to the value and a handle rectangle at the value.
// Pressing or dragging on it sets the value from the pointer's place along the handle's
// (else the fill's, else its own) parent rectangle; a press on the handle keeps the
// handle's offset under the pointer, so the handle does not jump. Every change calls
// onValueChanged with the new value; SetValueWithoutNotify does not.
//
// A fill whose image is Filled shows the value through its fillAmount instead of anchors.

#include "platform/core/Handle.h"
#include "platform/ui/Event.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace engine {

class Slider final : public Selectable {
  ENGINE_COMPONENT(Slider)
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Slider() = default;
  Slider(const Slider& o) = default;

  Handle<RectTransform> fillRect;    // may be null
  Handle<RectTransform> handleRect;  // may be null
  Direction direction = Direction::LeftToRight;
  Event<float> onValueChanged;

  float minValue() const { return m_MinValue; }
  float maxValue() const { return m_MaxValue; }
  bool wholeNumbers() const { return m_WholeNumbers; }
  void setMinValue(float v);
  void setMaxValue(float v);
  void setWholeNumbers(bool whole);

  float value() const { return m_Value; }
  // Clamped to the range (and rounded with wholeNumbers); notifies when it changed.
  void setValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  // The value as a fraction of the range; 0 for an empty range.
  float normalizedValue() const;
  void setNormalizedValue(float n);

  void OnEnable() override;
  uint32_t handledEvents() const override {
    return Selectable::handledEvents() | ui_event::kInitializePotentialDrag | ui_event::kDrag;
  }
  void OnPointerDown(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;

 private:
  float ClampValue(float v) const;
  void Set(float v, bool notify);
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& e);
  int axis() const { return (direction == Direction::LeftToRight || direction == Direction::RightToLeft) ? 0 : 1; }
  bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }

  float m_MinValue = 0;
  float m_MaxValue = 1;
  bool m_WholeNumbers = false;
  float m_Value = 0;
  Vector2 m_Offset{0, 0};  // pointer to handle centre at the press, screen pixels
};

}  // namespace engine
