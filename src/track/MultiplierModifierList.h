#pragma once
// The track manager's ordered list of multiplier modifiers, with the add/remove rules of a
// list of callbacks: Add appends; Remove takes out the last entry added under the same owner
// (a power-up adds its modifier and removes it again). Applied in the order added.

#include <cstdint>
#include <functional>
#include <vector>

class MultiplierModifierList {
 public:
  // Takes the current multiplier and returns the new one.
  using Modifier = std::function<int32_t(int32_t)>;

  void Add(const void* owner, Modifier f);
  // False when `owner` has no entry.
  bool Remove(const void* owner);
  int32_t Apply(int32_t multiplier) const;
  bool empty() const { return m_Entries.empty(); }
  size_t size() const { return m_Entries.size(); }
  void Clear() { m_Entries.clear(); }

 private:
  struct Entry {
    const void* owner;
    Modifier function;
  };
  std::vector<Entry> m_Entries;
};
