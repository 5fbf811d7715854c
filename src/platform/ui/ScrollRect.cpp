#include "platform/ui/ScrollRect.h"

// Sections: bounds, positions, dragging and the wheel, per-frame motion, registration.

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UiSystem.h"

namespace engine {

namespace {

// Resistance past the end of the list: pulling `over` units past it moves the content
// less and less, never more than the view's size.
float RubberDelta(float over, float viewSize) {
  if (viewSize <= 0) return 0;
  // For a 200 unit view and over = 100 the fraction is 1 - 1 / 1.275, about 0.216, so the content
  // shows about 43 units past its end.
  return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

// Critically damped approach of `target` in about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2 / smoothTime;
  const float x = omega * dt;
  // A rational approximation of exp(-x), which stays between 0 and 1 for a long frame, so the
  // spring does not blow up.
  const float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // The two tests agree when a rising step ends above the target or a falling one ends below it.
  // Snapping there keeps the spring from swinging back and forth.
  if ((target - current > 0) == (out > target)) {  // overshot
    out = target;
    velocity = 0;
  }
  return out;
}

}  // namespace

// ---- bounds ----

GameObject* ScrollRect::clipObject() const {
  if (RectTransform* v = viewport.get()) return v->gameObject();
  return gameObject();
}

Rect ScrollRect::viewRect() const {
  if (RectTransform* v = viewport.get()) return v->worldRect();
  if (RectTransform* own = rectTransform()) return own->worldRect();
  return Rect();
}

bool ScrollRect::ComputeBounds(Bounds2& view, Bounds2& cb, RectTransform::Frame& pf) const {
  RectTransform* c = content.get();
  if (!c) return false;
  RectTransform* parent = c->parentRect();
  pf = parent ? parent->ComputeFrame() : RectTransform::ScreenFrame(1.0f);
  const auto toLocal = [&](const Rect& r, Bounds2& b) {
    Vector2 a = pf.ToLocal(r.position()), z = pf.ToLocal(r.position() + r.size());
    // Ordered again after the conversion, because a parent frame that flips an axis would swap the
    // two corners.
    b.min = glm::min(a, z);
    b.max = glm::max(a, z);
  };
  toLocal(viewRect(), view);
  toLocal(c->worldRect(), cb);
  // Content smaller than the view counts as the view's size, grown around its pivot, so
  // that a short list rests at its start.
  for (int a = 0; a < 2; ++a) {
    const float excess = view.size()[a] - cb.size()[a];
    if (excess > 0) {
      // With a view 300 tall, content 100 tall and pivot.y = 1, min.y drops by 200 and max.y
      // stays, so the list rests against the top.
      cb.min[a] -= excess * c->pivot[a];
      cb.max[a] += excess * (1 - c->pivot[a]);
    }
  }
  return true;
}

Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
  Vector2 offset(0);
  if (movementType == MovementType::Unrestricted) return offset;
  Bounds2 view, cb;
  RectTransform::Frame pf;
  if (!ComputeBounds(view, cb, pf)) return offset;
  const Vector2 min = cb.min + delta, max = cb.max + delta;
  if (horizontal) {
    // With a view of 0..100 and content of 0..300, a delta of 20 puts min.x at 20 and gives an
    // offset of -20. The vertical test below checks the top edge first.
    if (min.x > view.min.x) offset.x = view.min.x - min.x;
    else if (max.x < view.max.x) offset.x = view.max.x - max.x;
  }
  if (vertical) {
    if (max.y < view.max.y) offset.y = view.max.y - max.y;
    else if (min.y > view.min.y) offset.y = view.min.y - min.y;
  }
  return offset;
}

// ---- positions ----

void ScrollRect::SetContentAnchoredPosition(Vector2 p) {
  RectTransform* c = content.get();
  if (!c) return;
  // A switched-off axis keeps its present value, so callers may compute both axes freely.
  if (!horizontal) p.x = c->anchoredPosition.x;
  if (!vertical) p.y = c->anchoredPosition.y;
  c->anchoredPosition = p;
}

float ScrollRect::NormalizedPosition(int axis) const {
  Bounds2 view, cb;
  RectTransform::Frame pf;
  if (!ComputeBounds(view, cb, pf)) return 0;
  const float room = cb.size()[axis] - view.size()[axis];
  // With no room to scroll the division below would be by nearly zero, so the answer is just 0 or
  // 1, by the side the content has slipped to.
  if (room <= 1e-4f) return view.min[axis] > cb.min[axis] ? 1.0f : 0.0f;
  return (view.min[axis] - cb.min[axis]) / room;
}

void ScrollRect::SetNormalizedPosition(float v, int axis) {
  Bounds2 view, cb;
  RectTransform::Frame pf;
  RectTransform* c = content.get();
  if (!ComputeBounds(view, cb, pf) || !c) return;
  const float room = cb.size()[axis] - view.size()[axis];
  if (room <= 1e-4f) return;
  // With view.min = 0, room = 200 and v = 0.25 the content's low edge belongs at -50, which
  // NormalizedPosition reads back as 0.25. The position is written directly, so this also moves an
  // axis that the player cannot scroll.
  const float wantMin = view.min[axis] - v * room;
  c->anchoredPosition[axis] += wantMin - cb.min[axis];
  m_Run->velocity[axis] = 0;
}

// ---- dragging and the wheel ----

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { m_Run->velocity = Vector2(0); }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  RectTransform* c = content.get();
  if (!c) return;
  // From where the press began, so the content stays under the finger even though the
  // drag starts only past the threshold.
  m_Run->pointerStart = e.pressPosition;
  m_Run->contentStartPosition = c->anchoredPosition;
  m_Run->dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  RectTransform* c = content.get();
  if (!m_Run->dragging || !c) return;
  Bounds2 view, cb;
  RectTransform::Frame pf;
  if (!ComputeBounds(view, cb, pf)) return;
  const Vector2 d = e.position - m_Run->pointerStart;
  // Pixels become parent units: 30 pixels at a scale of 1.5 move the content 20 units. An axis
  // with zero scale stays put instead of dividing by zero.
  const Vector2 local(pf.scale.x != 0 ? d.x / pf.scale.x : 0.0f, pf.scale.y != 0 ? d.y / pf.scale.y : 0.0f);
  Vector2 position = m_Run->contentStartPosition + local;
  // CalculateOffset measures the content where it is now, so it needs the move from the current
  // position, not from the drag's start.
  const Vector2 offset = CalculateOffset(position - c->anchoredPosition);
  // This puts the content exactly at its end. Elastic then gives part of the pull back: an offset
  // of -100 in a 200 unit view leaves it about 43 units past.
  position += offset;
  if (movementType == MovementType::Elastic)
    for (int a = 0; a < 2; ++a)
      if (offset[a] != 0) position[a] -= RubberDelta(offset[a], view.size()[a]);
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { m_Run->dragging = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
  RectTransform* c = content.get();
  if (!c) return;
  Vector2 delta = e.scrollDelta;
  // A one-axis list takes the larger wheel axis.
  if (vertical && !horizontal && std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
  if (horizontal && !vertical && std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
  // The wheel turned away from the player goes back toward the start of the list: the
  // top (content down) or the left (content right).
  Vector2 position = c->anchoredPosition + Vector2(delta.x, -delta.y) * scrollSensitivity;
  // Elastic content may be wheeled past its end here; UpdateScroll springs it back.
  if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition);
  SetContentAnchoredPosition(position);
}

// ---- per-frame motion ----

void ScrollRect::UpdateScroll(float dt) {
  RectTransform* c = content.get();
  if (!c) return;
  // The first step after enabling only records the position, so a move made while disabled is not
  // reported as scrolling.
  if (!m_Run->hasPrev) {
    m_Run->prevPosition = c->anchoredPosition;
    m_Run->hasPrev = true;
  }
  if (dt > 0 && !m_Run->dragging) {
    const Vector2 offset = CalculateOffset(Vector2(0));
    if (offset != Vector2(0) || m_Run->velocity != Vector2(0)) {
      Vector2 position = c->anchoredPosition;
      for (int a = 0; a < 2; ++a) {
        if (!axisEnabled(a)) {
          m_Run->velocity[a] = 0;
          continue;
        }
        // Springing back takes precedence over inertia and works with inertia switched off.
        if (movementType == MovementType::Elastic && offset[a] != 0) {
          float v = m_Run->velocity[a];
          position[a] = SmoothDamp(position[a], position[a] + offset[a], v, elasticity, dt);
          if (std::fabs(v) < 1) v = 0;
          m_Run->velocity[a] = v;
        } else if (inertia) {
          // Raising the rate to dt makes the slowdown independent of the frame rate: at 0.135,
          // half a second keeps about 0.37 of the speed, however many frames it takes.
          m_Run->velocity[a] *= std::pow(decelerationRate, dt);
          // The decay never reaches zero by itself, so speeds under one unit per second are cut to
          // let the list rest.
          if (std::fabs(m_Run->velocity[a]) < 1) m_Run->velocity[a] = 0;
          position[a] += m_Run->velocity[a] * dt;
        } else {
          m_Run->velocity[a] = 0;
        }
      }
      if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition);
      SetContentAnchoredPosition(position);
    }
  }
  if (m_Run->dragging && inertia && dt > 0) {
    const Vector2 v = (c->anchoredPosition - m_Run->prevPosition) / dt;
    // Blends toward the measured speed, by a fifth at dt = 0.02 and fully from dt = 0.1, so one
    // uneven frame does not decide the release speed.
    m_Run->velocity += (v - m_Run->velocity) * std::min(1.0f, dt * 10);
  }
  if (c->anchoredPosition != m_Run->prevPosition) {
    // Stored before the call, so if a listener moves the content again, the next step reports that
    // move too.
    m_Run->prevPosition = c->anchoredPosition;
    onValueChanged.Invoke(normalizedPosition());
  }
}

// ---- registration ----

void ScrollRect::OnEnable() {
  m_Run->hasPrev = false;
  Engine::current().System<UiSystem>().RegisterScrollRect(this);
}

void ScrollRect::OnDisable() {
  m_Run->dragging = false;
  m_Run->velocity = Vector2(0);
  if (Engine* e = Engine::currentOrNull())
    if (auto* ui = e->FindSystem<UiSystem>()) ui->UnregisterScrollRect(this);
}

}  // namespace engine
