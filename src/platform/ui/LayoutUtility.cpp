#include "platform/ui/LayoutUtility.h"

#include "platform/core/GameObject.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTypeCache.h"

namespace engine {

namespace {
template <class T>
T* Live(const GameObject* go, uint32_t kind) {
  return UiTypeCache::FindLive<T>(go, kind);
}
}  // namespace

Vector2 LayoutUtility::CurrentSize(const RectTransform& rt, const Vector2& parentSize) {
  // Anchors spanning the whole of a 300-unit parent with a sizeDelta of -20 give 280.
  return (rt.anchorMax - rt.anchorMin) * parentSize + rt.sizeDelta;
}

bool LayoutUtility::TakesPartInLayout(const GameObject* go) {
  if (!go->activeSelf() || go->isMarkedForDestroy()) return false;
  // Layout groups dereference the RectTransform without a null check once this function has
  // returned true, so this test must stay.
  if (!UiTypeCache::Find<RectTransform>(go, ui_kind::kRectTransform)) return false;
  const LayoutElement* le = Live<LayoutElement>(go, ui_kind::kLayoutElement);
  return !(le && le->ignoreLayout);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rt, const Vector2& parentSize, int axis) {
  const GameObject* go = rt.gameObject();
  if (const LayoutElement* le = Live<LayoutElement>(go, ui_kind::kLayoutElement)) {
    const float v = axis == 0 ? le->preferredWidth : le->preferredHeight;
    // Zero is a real preference and ends the search; only a negative value falls through to
    // measuring.
    if (v >= 0) return v;
  }
  const Vector2 size = CurrentSize(rt, parentSize);
  // The first component found decides, so a group that also has an image is sized by its content.
  if (const LayoutGroup* g = Live<LayoutGroup>(go, ui_kind::kLayoutGroup)) return g->PreferredSize(size)[axis];
  if (const Text* t = Live<Text>(go, ui_kind::kText)) return axis == 0 ? t->preferredWidth() : t->PreferredHeight(size.x);
  if (const Image* img = Live<Image>(go, ui_kind::kImage)) return img->nativeSize()[axis];
  return 0;
}

float LayoutUtility::GetLayoutSize(const RectTransform& rt, const Vector2& parentSize, int axis) {
  // A fitter that does not fit this axis leaves the current size in use.
  if (const ContentSizeFitter* f = Live<ContentSizeFitter>(rt.gameObject(), ui_kind::kContentSizeFitter))
    if (f->fits(axis)) return GetPreferredSize(rt, parentSize, axis);
  return CurrentSize(rt, parentSize)[axis];
}

}  // namespace engine
