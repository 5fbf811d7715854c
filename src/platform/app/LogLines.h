#pragma once
// The log's memory: the most recent lines, oldest first, in a ring of a fixed number of slots.
// Once the ring is full a new line takes the place of the oldest, which is counted as dropped;
// a slot's strings are reused, so a long run that keeps logging short lines stops allocating.
// Reads like a read-only vector of the lines still kept (size, [], front, back, a for loop).

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string message;
  std::string context;  // name of the context object, empty when none was given
};

class LogLines {
 public:
  explicit LogLines(size_t capacity);

  class const_iterator {
   public:
    using value_type = LogLine;
    using difference_type = std::ptrdiff_t;
    using reference = const LogLine&;
    using pointer = const LogLine*;
    using iterator_category = std::forward_iterator_tag;
    const_iterator() = default;
    reference operator*() const { return (*m_Lines)[m_Index]; }
    pointer operator->() const { return &(*m_Lines)[m_Index]; }
    const_iterator& operator++() {
      ++m_Index;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++m_Index;
      return before;
    }
    bool operator==(const const_iterator& o) const { return m_Index == o.m_Index; }

   private:
    friend class LogLines;
    const_iterator(const LogLines* lines, size_t index) : m_Lines(lines), m_Index(index) {}
    const LogLines* m_Lines = nullptr;
    size_t m_Index = 0;
  };

  // The kept lines, the oldest at 0.
  size_t size() const { return m_Size; }
  bool empty() const { return m_Size == 0; }
  size_t capacity() const { return m_Slots.size(); }
  const LogLine& operator[](size_t i) const { return m_Slots[(m_First + i) % m_Slots.size()]; }
  const LogLine& front() const { return (*this)[0]; }
  const LogLine& back() const { return (*this)[m_Size - 1]; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, m_Size}; }

  // Lines that made way for newer ones since the last Clear.
  uint64_t dropped() const { return m_Dropped; }
  // Every line added since the last Clear, the dropped ones included.
  uint64_t added() const { return m_Dropped + m_Size; }

  void Add(LogLevel level, std::string_view message, std::string_view context);
  void Clear();

 private:
  std::vector<LogLine> m_Slots;
  size_t m_First = 0;  // slot of the oldest kept line
  size_t m_Size = 0;
  uint64_t m_Dropped = 0;
};

}  // namespace engine
