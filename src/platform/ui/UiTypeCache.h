#pragma once
// What a component is, for the UI passes, without a dynamic_cast per component per frame
// (the casts walk the class chain comparing type names, and the layout pass would spend
// most of its time there). The kinds of each concrete class are found once, with
// dynamic_cast, and kept in a small table keyed by the class's type_info.

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace engine {

namespace ui_kind {
enum : uint32_t {
  kRectTransform = 1u << 0,
  kUIBehaviour = 1u << 1,
  kGraphic = 1u << 2,
  kLayoutGroup = 1u << 3,
  kContentSizeFitter = 1u << 4,
  kLayoutElement = 1u << 5,
  kCanvas = 1u << 6,
  kText = 1u << 7,
  kImage = 1u << 8,
};
}  // namespace ui_kind

class UiTypeCache {
 public:
  // ui_kind bits of the component's concrete class; 0 for a null component.
  static uint32_t Kinds(const Component* c);

  // The first component of `go` with the `kind` bit, as T (T must be that kind); null when
  // there is none.
  template <class T>
  static T* Find(const GameObject* go, uint32_t kind) {
    for (size_t i = 0; i < go->componentCount(); ++i) {
      Component* c = go->componentAt(i);
      if (Kinds(c) & kind) return static_cast<T*>(c);
    }
    return nullptr;
  }
  // The same among behaviours that are live (active and enabled).
  template <class T>
  static T* FindLive(const GameObject* go, uint32_t kind) {
    for (size_t i = 0; i < go->componentCount(); ++i) {
      Component* c = go->componentAt(i);
      if (!(Kinds(c) & kind)) continue;
      T* t = static_cast<T*>(c);
      if (static_cast<const Behaviour*>(t)->isActiveAndEnabled()) return t;
    }
    return nullptr;
  }
};

}  // namespace engine
