#pragma once
// Writes the save file's primitive values into a byte buffer, in the encoding of .NET's
// BinaryWriter (the format "save.bin" has always had):
//   int32    little-endian two's complement, 4 bytes
//   float32  little-endian IEEE 754 single, 4 bytes (bit pattern kept, NaNs included)
//   bool     one byte, 1 or 0
//   string   byte length of its UTF-8 form as an unsigned LEB128 number ("7-bit encoded"),
//            then those bytes; no byte-order mark. Ill-formed UTF-8 in memory is written
//            repaired (U+FFFD), so what is written always reads back unchanged.

#include <cstdint>
#include <string_view>
#include <vector>

class SaveWriter {
 public:
  void WriteInt32(int32_t value);
  void WriteFloat(float value);
  void WriteBool(bool value);
  void WriteString(std::string_view value);

  const std::vector<uint8_t>& bytes() const { return m_Bytes; }
  size_t size() const { return m_Bytes.size(); }
  // Empties the buffer but keeps its capacity, so a writer reused for every save stops
  // allocating once it has seen the largest record.
  void Clear() { m_Bytes.clear(); }

 private:
  void WriteLength(uint32_t length);
  std::vector<uint8_t> m_Bytes;
};
