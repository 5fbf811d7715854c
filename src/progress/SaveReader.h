#pragma once
// Reads the save file's primitive values (see SaveWriter for the encoding) from a byte
// range it does not own. Every read is checked against the bytes left: a value that does
// not fit fails the reader, and from then on every read fails, so a caller can read a
// whole record and look at failed() once per field group. Nothing is allocated for a
// length or count before it is known to fit.
//
// Strings decode like .NET's BinaryReader.ReadString: the length prefix takes at most five
// bytes and must lie in 0..2^31-1; ill-formed UTF-8 becomes U+FFFD (see Utf8).

#include <cstdint>
#include <span>
#include <string>

class SaveReader {
 public:
  SaveReader(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}
  explicit SaveReader(std::span<const uint8_t> bytes)
      : m_Data(bytes.data()), m_Size(bytes.size()) {}

  bool ReadInt32(int32_t& out);
  bool ReadFloat(float& out);
  bool ReadBool(bool& out);
  bool ReadString(std::string& out);
  // Reads an int32 element count and checks it: negative, or more elements of at least
  // `minElementBytes` bytes each than the bytes left can hold, fails the reader.
  bool ReadCount(int32_t& out, size_t minElementBytes, const char* what);
  bool Skip(size_t bytes);

  size_t position() const { return m_Pos; }
  size_t remaining() const { return m_Size - m_Pos; }
  bool failed() const { return m_Failed; }
  // Why the first failing read failed, with the byte offset; empty while nothing failed.
  const std::string& error() const { return m_Error; }

 private:
  bool Need(size_t bytes, const char* what);
  bool Fail(std::string reason);
  const uint8_t* m_Data;
  size_t m_Size;
  size_t m_Pos = 0;
  bool m_Failed = false;
  std::string m_Error;
};
