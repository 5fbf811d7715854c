#pragma once
// Run-time state that a copy must not take over.
//
// Instantiate copy-constructs components with their compiler-generated copy constructor, so
// a component keeps its authored values as plain members (copied) and wraps what it builds
// up while it lives (counters, timers, pointers into a backend, cached lookups) in Fresh<T>.
// A copy of a Fresh<T> is a fresh, value-initialised T: for a struct, its default member
// initialisers apply, so several state fields with non-zero start values belong in one
// struct:
//
//   struct RunState { int lane = 1; float timer = 0; };
//   engine::Fresh<RunState> m_Run;            // m_Run->lane, m_Run->timer
//   engine::Fresh<btRigidBody*> m_Body;       // nullptr in every copy
//
// Assigning one Fresh to another resets the target too (a component is never assigned whole
// in practice; this keeps the rule the same both ways). Moves carry the value (containers
// holding components may move them).

#include <type_traits>
#include <utility>

namespace engine {

template <class T>
class Fresh {
 public:
  Fresh() : m_Value{} {}
  Fresh(const T& value) : m_Value(value) {}
  Fresh(T&& value) : m_Value(std::move(value)) {}
  Fresh(const Fresh&) : m_Value{} {}
  Fresh(Fresh&& o) noexcept(std::is_nothrow_move_constructible_v<T>) : m_Value(std::move(o.m_Value)) {}
  Fresh& operator=(const Fresh&) {
    m_Value = T{};
    return *this;
  }
  Fresh& operator=(Fresh&& o) noexcept(std::is_nothrow_move_assignable_v<T>) {
    m_Value = std::move(o.m_Value);
    return *this;
  }
  Fresh& operator=(const T& value) {
    m_Value = value;
    return *this;
  }
  Fresh& operator=(T&& value) {
    m_Value = std::move(value);
    return *this;
  }

  T& get() { return m_Value; }
  const T& get() const { return m_Value; }
  T& operator*() { return m_Value; }
  const T& operator*() const { return m_Value; }
  // For a pointer, -> reaches the pointee (m_Body->foo()); otherwise the held value.
  auto operator->() {
    if constexpr (std::is_pointer_v<T>) return m_Value;
    else return &m_Value;
  }
  auto operator->() const {
    if constexpr (std::is_pointer_v<T>) return m_Value;
    else return &m_Value;
  }
  operator T&() { return m_Value; }
  operator const T&() const { return m_Value; }

  // Back to the fresh value, as in a copy.
  void reset() { m_Value = T{}; }

 private:
  T m_Value;
};

}  // namespace engine
