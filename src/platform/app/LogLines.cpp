/*
 * Writes lines into a fixed ring, overwriting the oldest once it is full.
 */
#include "platform/app/LogLines.h"

namespace engine {

// At least one slot, because slot indices are taken modulo the slot count.
LogLines::LogLines(size_t capacity) : m_Slots(capacity > 0 ? capacity : 1, LogLine{LogLevel::Info, {}, {}}) {}

void LogLines::Add(LogLevel level, std::string_view message, std::string_view context) {
  size_t slot;
  if (m_Size < m_Slots.size()) {
    slot = (m_First + m_Size) % m_Slots.size();
    ++m_Size;
  } else {
    // With 3 full slots and m_First 0, the line goes to slot 0 and slot 1 becomes the oldest.
    slot = m_First;
    m_First = (m_First + 1) % m_Slots.size();
    ++m_Dropped;
  }
  LogLine& line = m_Slots[slot];
  line.level = level;
  line.message.assign(message);
  line.context.assign(context);
}

void LogLines::Clear() {
  m_First = 0;
  m_Size = 0;
  m_Dropped = 0;
}

}  // namespace engine
