#pragma once
// A piece of a game object. Concrete components are copied by Instantiate through Clone(),
// which ENGINE_COMPONENT(Type) implements with the compiler-generated copy constructor:
// authored values are plain members (copied), run-time state is held in Fresh<T> (a copy
// starts it afresh; see Fresh.h). References to other objects are kept as Handle<T> so
// that copying redirects them.

#include <vector>

#include "platform/core/Fresh.h"
#include "platform/core/Object.h"

namespace engine {

class GameObject;
class Transform;

#define ENGINE_COMPONENT(Type) \
 public:                       \
  ::engine::Component* Clone() const override { return new Type(*this); }

class Component : public Object {
 public:
  Component() = default;

  // Never null for a component that is attached; the owner outlives its components.
  GameObject* gameObject() const { return m_GameObject; }
  Transform* transform() const;
  const std::string& name() const override;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  virtual Component* Clone() const = 0;

  // True for Behaviour and its kind: they take part in the enable/disable moments.
  virtual bool isBehaviour() const { return false; }

 private:
  friend class GameObject;
  friend class Instantiator;
  Fresh<GameObject*> m_GameObject;  // the owner, set when attached
};

}  // namespace engine
