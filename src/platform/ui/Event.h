#pragma once
// A list of listeners that a widget calls when something happens (a click, a new value, the
// end of an edit): AddListener, RemoveListener by the id AddListener returned,
// RemoveAllListeners, Invoke.
//
// Invoke is safe against listeners that change the list while it runs: listeners added
// during an Invoke are first called by the next Invoke; removed ones are not called again
// and their callables are destroyed only once the outermost Invoke returns (a listener may
// remove itself or clear the whole list). Invoke itself allocates nothing.
//
// Copying an event (Instantiate copies widgets) copies its listeners, also while it runs:
// the copy has the listeners the source has at that moment. A lambda that captures
// engine::Handle values by value is redirected with them when a template is instantiated;
// raw pointers captured into a template are not, so capture handles.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/Fresh.h"

namespace engine {

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;
  using ListenerId = uint32_t;  // 0 is never returned

  Event() = default;
  Event(const Event&) = default;
  // Events are copied with their widgets, never assigned: an assignment could replace the
  // listeners of an event while it invokes them.
  Event& operator=(const Event&) = delete;

  ListenerId AddListener(Listener listener) {
    if (!listener) return 0;
    ListenerId id = ++m_NextId;
    // While an Invoke runs, the list must not reallocate under the listener being called.
    (m_Invoking > 0 ? m_Pending : m_Entries).push_back(Entry{std::move(listener), id, false});
    return id;
  }

  void RemoveListener(ListenerId id) {
    for (Entry& e : m_Entries)
      if (e.id == id && !e.removed) {
        e.removed = true;
        ++m_Removed;
      }
    for (Entry& e : m_Pending) e.removed = e.removed || e.id == id;
    Compact();
  }

  void RemoveAllListeners() {
    for (Entry& e : m_Entries)
      if (!e.removed) {
        e.removed = true;
        ++m_Removed;
      }
    for (Entry& e : m_Pending) e.removed = true;
    Compact();
  }

  // Listeners still registered (not counting removed ones waiting for compaction).
  size_t listenerCount() const {
    size_t n = m_Entries.size() - m_Removed;
    for (const Entry& e : m_Pending) n += !e.removed;
    return n;
  }

  void Invoke(Args... args) {
    // A copy made while its source was invoking holds that invoke's additions and removals:
    // they take effect here, before any listener runs.
    if (m_Invoking == 0) Compact();
    ++m_Invoking;
    // Entries neither move nor die while listeners run (additions wait in m_Pending,
    // removals only mark), so each callable is called in place, without a copy.
    for (size_t i = 0; i < m_Entries.size(); ++i)
      if (!m_Entries[i].removed) m_Entries[i].fn(args...);
    if (--m_Invoking == 0) Compact();
  }

 private:
  struct Entry {
    Listener fn;
    ListenerId id;
    bool removed;
  };
  void Compact() {
    if (m_Invoking > 0) return;
    for (Entry& e : m_Pending)
      if (!e.removed) m_Entries.push_back(std::move(e));
    m_Pending.clear();
    if (m_Removed == 0) return;
    size_t w = 0;
    for (size_t r = 0; r < m_Entries.size(); ++r)
      if (!m_Entries[r].removed) {
        if (w != r) m_Entries[w] = std::move(m_Entries[r]);
        ++w;
      }
    m_Entries.resize(w);
    m_Removed = 0;
  }

  std::vector<Entry> m_Entries;
  std::vector<Entry> m_Pending;  // added during an Invoke; joined when it returns
  ListenerId m_NextId = 0;
  size_t m_Removed = 0;
  Fresh<int> m_Invoking;  // depth of Invoke calls under way; a copy is not being invoked
};

}  // namespace engine
