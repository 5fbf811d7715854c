#pragma once
// Generational handle: a reference that can outlive its target. get() is null once the
// target has been destroyed. Copying a handle while Instantiate copies a hierarchy redirects
// it to the copy when its target lies inside the copied hierarchy. A handle does not turn
// into a raw pointer by itself: get() takes one, in sight, for use before the next wait.

#include <cstddef>
#include <type_traits>
#include <unordered_map>

#include "platform/core/Object.h"

namespace engine {

namespace detail {
// Set only while Instantiate copies components; maps source ids to the copies' ids.
using RemapTable = std::unordered_map<ObjectId, ObjectId, ObjectIdHash>;
// Constant-initialised inline variable: every use is a plain thread-local load, with no
// initialisation wrapper between.
inline thread_local const RemapTable* t_Remap = nullptr;
inline ObjectId Remap(ObjectId id) {
  if (t_Remap == nullptr || !id.valid()) return id;
  auto it = t_Remap->find(id);
  return it == t_Remap->end() ? id : it->second;
}
}  // namespace detail

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) : m_Id(target ? static_cast<const Object*>(target)->id() : ObjectId{}) {}
  Handle(const Handle& o) : m_Id(detail::Remap(o.m_Id)) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& o) : m_Id(detail::Remap(o.id())) {}
  Handle& operator=(const Handle& o) {
    m_Id = detail::Remap(o.m_Id);
    return *this;
  }

  T* get() const { return static_cast<T*>(ObjectRegistry::Resolve(m_Id)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  ObjectId id() const { return m_Id; }
  void reset() { m_Id = {}; }

  bool operator==(const Handle& o) const { return get() == o.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  ObjectId m_Id;
};

}  // namespace engine
