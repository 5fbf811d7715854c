/*
 * Appends each value to the end of one growing buffer, so the order of calls is the layout of the
 * record. Floats pass through WriteInt32 to share its byte order, and strings put a length from
 * WriteLength before their bytes.
 */
#include "progress/SaveWriter.h"

#include <cstring>
#include <string>

#include "progress/Utf8.h"

void SaveWriter::WriteInt32(int32_t value) {
  const auto u = static_cast<uint32_t>(value);
  const uint8_t b[4] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8),
                        static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 24)};
  m_Bytes.insert(m_Bytes.end(), b, b + 4);
}

void SaveWriter::WriteFloat(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  WriteInt32(static_cast<int32_t>(bits));
}

void SaveWriter::WriteBool(bool value) { m_Bytes.push_back(value ? 1 : 0); }

void SaveWriter::WriteLength(uint32_t length) {
  while (length >= 0x80) {
    // The cast keeps the low 8 bits, with the top one marking that more follow: 300 becomes AC,
    // then 02.
    m_Bytes.push_back(static_cast<uint8_t>(length | 0x80));
    length >>= 7;
  }
  m_Bytes.push_back(static_cast<uint8_t>(length));
}

void SaveWriter::WriteString(std::string_view value) {
  // The reader refuses lengths above INT32_MAX, as .NET does; no save string comes near.
  if (Utf8::IsValid(value)) {
    WriteLength(static_cast<uint32_t>(value.size()));
    m_Bytes.insert(m_Bytes.end(), value.begin(), value.end());
    return;
  }
  const std::string repaired = Utf8::Repaired(value);
  // The prefix must count the repaired bytes: a lone FF becomes three bytes, so its length is 3.
  WriteLength(static_cast<uint32_t>(repaired.size()));
  m_Bytes.insert(m_Bytes.end(), repaired.begin(), repaired.end());
}
