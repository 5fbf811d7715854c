/*
 * Decodes values from a borrowed byte range by moving one cursor, m_Pos, forward. Bounds are
 * tested before memory is touched, and the first failure is latched, so later reads return false
 * and leave the cursor where it is. ReadFloat and ReadCount go through ReadInt32 and so share its
 * bounds check and byte order.
 */
#include "progress/SaveReader.h"

#include <cstring>
#include <string_view>

#include "progress/Utf8.h"

bool SaveReader::Fail(std::string reason) {
  // The first reason wins, because failures after it are only its consequences.
  if (!m_Failed) {
    m_Failed = true;
    m_Error = std::move(reason);
  }
  return false;
}

bool SaveReader::Need(size_t bytes, const char* what) {
  if (m_Failed) return false;
  // Comparing with remaining() avoids the sum m_Pos + bytes, which could wrap. m_Pos never passes
  // m_Size, so the subtraction behind remaining() cannot wrap either.
  if (remaining() >= bytes) return true;
  return Fail("the file ends at byte " + std::to_string(m_Size) + " inside " + what +
              " that starts at byte " + std::to_string(m_Pos));
}

bool SaveReader::ReadInt32(int32_t& out) {
  if (!Need(4, "a 4-byte number")) return false;
  const uint8_t* p = m_Data + m_Pos;
  const uint32_t u = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                     static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
  out = static_cast<int32_t>(u);
  m_Pos += 4;
  return true;
}

bool SaveReader::ReadFloat(float& out) {
  int32_t bits;
  if (!ReadInt32(bits)) return false;
  std::memcpy(&out, &bits, sizeof out);
  return true;
}

bool SaveReader::ReadBool(bool& out) {
  if (!Need(1, "a flag")) return false;
  out = m_Data[m_Pos++] != 0;
  return true;
}

bool SaveReader::ReadString(std::string& out) {
  if (m_Failed) return false;
  const size_t start = m_Pos;
  // The length: 7 bits per byte, low group first, at most five bytes for 32 bits.
  uint32_t length = 0;
  for (int shift = 0;; shift += 7) {
    if (!Need(1, "the length of a text")) return false;
    const uint8_t b = m_Data[m_Pos++];
    // The fifth byte supplies bits 28 to 31, so only its low four bits may be set. This also
    // refuses a continuation bit there, which keeps the shift below 32.
    if (shift == 28 && b > 0x0F)
      return Fail("the length of the text at byte " + std::to_string(start) +
                  " runs past 32 bits");
    // Bytes AC 02 give 0x2C + (2 << 7) = 300.
    length |= static_cast<uint32_t>(b & 0x7F) << shift;
    if ((b & 0x80) == 0) break;
  }
  if (length > 0x7FFFFFFFu)
    return Fail("the text at byte " + std::to_string(start) + " has a negative length");
  if (length > remaining())
    return Fail("the text at byte " + std::to_string(start) + " claims " +
                std::to_string(length) + " bytes but only " + std::to_string(remaining()) +
                " are left");
  std::string_view raw(reinterpret_cast<const char*>(m_Data + m_Pos), length);
  // The cursor moves by the stored length, since repair can make the text longer than its raw
  // bytes.
  m_Pos += length;
  out.clear();
  Utf8::AppendRepaired(raw, out);
  return true;
}

bool SaveReader::ReadCount(int32_t& out, size_t minElementBytes, const char* what) {
  const size_t start = m_Pos;
  if (!ReadInt32(out)) return false;
  if (out < 0)
    return Fail(std::string("the number of ") + what + " at byte " + std::to_string(start) +
                " is negative (" + std::to_string(out) + ")");
  // The product is taken in 64 bits so a large count cannot wrap past the test. Five elements of 4
  // bytes need 20, so 19 bytes left fail.
  if (static_cast<uint64_t>(out) * minElementBytes > remaining())
    return Fail(std::string("the number of ") + what + " at byte " + std::to_string(start) +
                " is " + std::to_string(out) + ", more than the " +
                std::to_string(remaining()) + " bytes left can hold");
  return true;
}

bool SaveReader::Skip(size_t bytes) {
  if (!Need(bytes, "a record")) return false;
  m_Pos += bytes;
  return true;
}
