/*
 * Turns a pointer position into a value, and the value into the anchors of a fill and a handle.
 * Pointer input goes through UpdateDrag and setNormalizedValue to Set, which clamps, stores,
 * redraws and notifies, and does nothing when the value is unchanged.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

namespace engine {

void Slider::setMinValue(float v) {
  m_MinValue = v;
  Set(m_Value, true);
  UpdateVisuals();
}

void Slider::setMaxValue(float v) {
  m_MaxValue = v;
  Set(m_Value, true);
  // Set returns early when the value still fits, yet its fraction has moved: a value of 5 goes
  // from 0.5 to 0.25 when the maximum rises from 10 to 20.
  UpdateVisuals();
}

void Slider::setWholeNumbers(bool whole) {
  m_WholeNumbers = whole;
  Set(m_Value, true);
  UpdateVisuals();
}

float Slider::ClampValue(float v) const {
  // The limits may be given in reverse, but std::clamp requires lo <= hi.
  const float lo = std::min(m_MinValue, m_MaxValue), hi = std::max(m_MinValue, m_MaxValue);
  // NaN would pass through the clamp and, never equal to itself, notify on every Set.
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (m_WholeNumbers) v = std::round(v);
  return v;
}

void Slider::Set(float v, bool notify) {
  const float nv = ClampValue(v);
  if (nv == m_Value) return;
  m_Value = nv;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(nv);
}

float Slider::normalizedValue() const {
  if (std::fabs(m_MaxValue - m_MinValue) < 1e-6f) return 0;
  // This also holds for a reversed range: from 10 to 0, a value of 2.5 gives 0.75.
  return std::clamp((m_Value - m_MinValue) / (m_MaxValue - m_MinValue), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float n) {
  setValue(m_MinValue + (m_MaxValue - m_MinValue) * std::clamp(n, 0.0f, 1.0f));
}

void Slider::UpdateVisuals() {
  const int a = axis();
  const float n = normalizedValue();
  if (RectTransform* fill = fillRect.get()) {
    Vector2 aMin(0, 0), aMax(1, 1);
    Image* img = fill->gameObject()->GetComponent<Image>();
    if (img && img->type == Image::Type::Filled) {
      img->fillAmount = n;
    } else if (reversed()) {
      // At n = 0.3 the fill spans 0.7 to 1, growing from the far end.
      aMin[a] = 1 - n;
    } else {
      aMax[a] = n;
    }
    fill->anchorMin = aMin;
    fill->anchorMax = aMax;
  }
  if (RectTransform* handle = handleRect.get()) {
    Vector2 aMin(0, 0), aMax(1, 1);
    aMin[a] = aMax[a] = reversed() ? 1 - n : n;
    handle->anchorMin = aMin;
    handle->anchorMax = aMax;
  }
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  // Assigned directly, so correcting the value on enable does not notify.
  m_Value = ClampValue(m_Value);
  UpdateVisuals();
}

void Slider::OnPointerDown(PointerEventData& e) {
  if (!IsInteractable()) return;
  Selectable::OnPointerDown(e);
  m_Offset = Vector2(0);
  if (RectTransform* handle = handleRect.get()) {
    const Rect r = handle->worldRect();
    if (r.Contains(e.position)) {
      m_Offset = e.position - r.center();
      // Pressing the handle leaves the value alone; later drags subtract the offset.
      return;
    }
  }
  UpdateDrag(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& e) {
  if (!IsInteractable()) return;
  UpdateDrag(e);
}

void Slider::UpdateDrag(const PointerEventData& e) {
  RectTransform* container = nullptr;
  if (RectTransform* h = handleRect.get()) container = h->parentRect();
  if (!container)
    if (RectTransform* f = fillRect.get()) container = f->parentRect();
  if (!container) container = rectTransform();
  if (!container) return;
  const Rect r = container->worldRect();
  const int a = axis();
  const float len = a == 0 ? r.width : r.height;
  if (len <= 0) return;
  const float start = a == 0 ? r.x : r.y;
  // With start 100, length 200, pointer 160 and offset 10, n is 0.25, or 0.75 when reversed.
  float n = std::clamp((e.position[a] - m_Offset[a] - start) / len, 0.0f, 1.0f);
  if (reversed()) n = 1 - n;
  setNormalizedValue(n);
}

}  // namespace engine
