/*
 * Looks up the RectTransform through the type cache on each call and makes sure one exists at
 * Awake.
 */
#include "platform/ui/UIBehaviour.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTypeCache.h"

namespace engine {

RectTransform* UIBehaviour::rectTransform() const {
  return UiTypeCache::Find<RectTransform>(gameObject(), ui_kind::kRectTransform);
}

void UIBehaviour::Awake() { RectTransform::GetOrAdd(gameObject()); }

}  // namespace engine
