/*
 * Ties a canvas to the UI system for as long as it is enabled, and answers questions about its
 * scale and its place in the hierarchy.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypeCache.h"

namespace engine {

float Canvas::scaleFactor() const {
  if (const auto* scaler = gameObject()->GetComponent<CanvasScaler>())
    return scaler->ComputeScaleFactor(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  return 1.0f;
}

bool Canvas::isRootCanvas() const {
  // Starts at the parent, so the canvas does not count itself; a canvas at any height above makes
  // this one nested.
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (UiTypeCache::Find<Canvas>(t->gameObject(), ui_kind::kCanvas)) return false;
  return true;
}

RectTransform* Canvas::rectTransform() const {
  return UiTypeCache::Find<RectTransform>(gameObject(), ui_kind::kRectTransform);
}

void Canvas::Awake() { RectTransform::GetOrAdd(gameObject()); }

void Canvas::OnEnable() { Engine::current().System<UiSystem>().RegisterCanvas(this); }

void Canvas::OnDisable() {
  // Tolerates a missing engine or UI system, in which case there is nothing to unregister from.
  if (Engine* e = Engine::currentOrNull())
    if (auto* ui = e->FindSystem<UiSystem>()) ui->UnregisterCanvas(this);
}

}  // namespace engine
