#include "platform/ui/RectTransform.h"

// Sections: frames, creation, derived values, helpers that edit the fields, lookups.

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiTypeCache.h"

namespace engine {

// ---- frames ----

Rect RectTransform::Frame::worldRect() const {
  // With a negative scale `b` lies left of or below `a`, hence the minimum and absolute values.
  Vector2 a = origin - pivot * size * scale;
  Vector2 b = a + size * scale;
  return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

Vector2 RectTransform::Frame::ToLocal(const Vector2& screen) const {
  // A zero scale (a label scaled to nothing) maps every point to the pivot.
  Vector2 d = screen - origin;
  return {scale.x != 0 ? d.x / scale.x : 0.0f, scale.y != 0 ? d.y / scale.y : 0.0f};
}

RectTransform::Frame RectTransform::ChildFrame(const Frame& parent, const RectTransform& child) {
  // Anchor points are measured from the parent's pivot, as ToScreen expects. A 200-unit parent
  // with pivot 0.5 starts at -100, so an anchor of 0.25 lies at -50.
  const Vector2 parentMin = -parent.pivot * parent.size;
  const Vector2 aMin = parentMin + child.anchorMin * parent.size;
  const Vector2 aMax = parentMin + child.anchorMax * parent.size;
  Frame f;
  f.size = (aMax - aMin) + child.sizeDelta;
  f.pivot = child.pivot;
  const Vector2 pivotInParent = aMin + (aMax - aMin) * child.pivot + child.anchoredPosition;
  f.origin = parent.ToScreen(pivotInParent);
  const Vector3 s = child.localScale();
  // The child's own scale affects its contents but not its origin, so scaling leaves the pivot in
  // place.
  f.scale = parent.scale * Vector2(s.x, s.y);
  return f;
}

RectTransform::Frame RectTransform::ScreenFrame(float scaleFactor) {
  const float s = scaleFactor > 0 ? scaleFactor : 1.0f;
  const Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  Frame f;
  f.origin = screen * 0.5f;
  f.scale = Vector2(s);
  // A 1920-pixel screen at factor 2 is 960 units wide; scale times size gives the pixels back.
  f.size = screen / s;
  f.pivot = Vector2(0.5f);
  return f;
}

RectTransform::Frame RectTransform::ComputeFrame() const {
  RectTransform* parent = parentRect();
  if (!parent) {
    Canvas* own = UiTypeCache::Find<Canvas>(gameObject(), ui_kind::kCanvas);
    return ScreenFrame(own ? own->scaleFactor() : 1.0f);
  }
  return ChildFrame(parent->ComputeFrame(), *this);
}

// ---- creation ----

RectTransform* RectTransform::Create(std::string name, Transform* parent) {
  GameObject* go = parent ? GameObject::Create(std::move(name), parent) : GameObject::Create(std::move(name));
  return go->AddComponent<RectTransform>();
}

RectTransform* RectTransform::GetOrAdd(GameObject* go) {
  if (auto* rt = UiTypeCache::Find<RectTransform>(go, ui_kind::kRectTransform)) return rt;
  return go->AddComponent<RectTransform>();
}

// ---- derived values ----

Rect RectTransform::rect() const {
  Frame f = ComputeFrame();
  return Rect(-f.pivot.x * f.size.x, -f.pivot.y * f.size.y, f.size.x, f.size.y);
}

Rect RectTransform::worldRect() const { return ComputeFrame().worldRect(); }

void RectTransform::setPosition(const Vector2& screen) {
  RectTransform* parent = parentRect();
  Frame pf = parent ? parent->ComputeFrame() : ScreenFrame(1.0f);
  Frame f = ChildFrame(pf, *this);
  Vector2 d = screen - f.origin;
  // anchoredPosition is in the parent's units: at parent scale 2, a move of 30 pixels adds 15. An
  // axis with zero scale stays unchanged, since no offset could move it.
  anchoredPosition += Vector2(pf.scale.x != 0 ? d.x / pf.scale.x : 0.0f, pf.scale.y != 0 ? d.y / pf.scale.y : 0.0f);
}

Vector3 RectTransform::localScale() const { return transform()->localScale(); }
void RectTransform::setLocalScale(const Vector3& s) { transform()->setLocalScale(s); }

// ---- helpers that edit the fields ----

void RectTransform::setOffsetMin(const Vector2& v) {
  Vector2 d = v - offsetMin();
  sizeDelta -= d;
  // Keeps the upper-right corner fixed. Moving the lower-left by 10 at pivot 0.5 shrinks the size
  // by 10 and shifts the pivot by 5.
  anchoredPosition += d * (Vector2(1) - pivot);
}

void RectTransform::setOffsetMax(const Vector2& v) {
  Vector2 d = v - offsetMax();
  sizeDelta += d;
  // The mirror case: the lower-left corner stays fixed while the size grows by d.
  anchoredPosition += d * pivot;
}

// ---- lookups ----

RectTransform* RectTransform::parentRect() const {
  Transform* p = transform()->parent();
  // Looks one level up only, so a plain object in between ends the UI tree.
  return p ? UiTypeCache::Find<RectTransform>(p->gameObject(), ui_kind::kRectTransform) : nullptr;
}

}  // namespace engine
