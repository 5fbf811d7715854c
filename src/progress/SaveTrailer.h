#pragma once
// The integrity trailer the game puts after the record in "save.bin": 12 bytes at the very
// end of the file, after every field the record's version defines (older games ignore bytes
// after the record, so they still read these files). This game reads a file without a
// trailer only when its record ends the file: other bytes after the record, a trailer cut
// short among them, are damage (PlayerData::DeserializeFile; the rule for a file cut exactly
// at its trailer is in PlayerData.h).
//
//   int32 mark     0x5241FEC1 (bytes C1 FE 41 52; C1 and FE never occur in UTF-8 text)
//   int32 length   the record's length in bytes: the file's length less 12
//   int32 crc      CRC-32 (zlib's, the one of zip and PNG) of every byte before it
//
// A CRC-32 catches every single-bit flip and every burst of up to 32 bits, so any such
// change anywhere in a file that has a trailer shows, the mark itself included: a file
// whose last 12 bytes carry a broken mark but whose length and checksum (computed with the
// true mark) agree is a trailer file with a flipped mark.

#include <array>
#include <cstdint>
#include <span>
#include <string>

class SaveWriter;

class SaveTrailer {
 public:
  static constexpr size_t k_Size = 12;
  static constexpr int32_t k_Mark = 0x5241FEC1;

  enum class Verdict {
    Absent,   // no trailer: the whole file is the record (an older game's file)
    Intact,   // the record is the bytes before the trailer, unchanged since they were written
    Damaged,  // a trailer whose length or checksum does not match: the file was changed
  };

  // Appends the trailer for everything `writer` holds (the record just serialised).
  static void Append(SaveWriter& writer);
  // The trailer that belongs after `record`.
  static std::array<uint8_t, k_Size> For(std::span<const uint8_t> record);
  // Looks at the end of `file`. On Absent and Intact, `record` is the part to decode; on
  // Damaged, `error` says what did not match.
  static Verdict Check(std::span<const uint8_t> file, std::span<const uint8_t>& record,
                       std::string& error);
};
