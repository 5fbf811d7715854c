/*
 * Builds and verifies the 12 bytes that close a save. Append writes them into a SaveWriter, For
 * computes the same bytes for a record held elsewhere, and Check splits a file back into record
 * and trailer. All three run the checksum over the record, then the mark, then the length, so a
 * change to that order or coverage must be made in each of them.
 */
#include "progress/SaveTrailer.h"

#include <zlib.h>

#include "progress/SaveWriter.h"

namespace {

uint32_t Crc(const uint8_t* data, size_t size) {
  uLong crc = ::crc32(0L, Z_NULL, 0);
  // zlib takes lengths as uInt; a save is far below that, but stay correct for any span.
  while (size > 0) {
    const uInt chunk = size > 0x40000000u ? 0x40000000u : static_cast<uInt>(size);
    crc = ::crc32(crc, data, chunk);
    data += chunk;
    size -= chunk;
  }
  return static_cast<uint32_t>(crc);
}

uint32_t Le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

void SaveTrailer::Append(SaveWriter& w) {
  // Taken before the mark is written, so the length counts the record alone.
  const size_t length = w.size();
  w.WriteInt32(k_Mark);
  w.WriteInt32(static_cast<int32_t>(length));
  // The buffer now ends with the mark and length, so the checksum covers those 8 bytes too, but
  // not itself.
  w.WriteInt32(static_cast<int32_t>(Crc(w.bytes().data(), w.size())));
}

std::array<uint8_t, SaveTrailer::k_Size> SaveTrailer::For(std::span<const uint8_t> record) {
  std::array<uint8_t, k_Size> t{};
  const uint32_t fields[2] = {static_cast<uint32_t>(k_Mark), static_cast<uint32_t>(record.size())};
  for (int f = 0; f < 2; ++f)
    for (int i = 0; i < 4; ++i) t[static_cast<size_t>(f * 4 + i)] = static_cast<uint8_t>(fields[f] >> (8 * i));
  // Passing the record's CRC as the starting value continues it over the first 8 trailer bytes,
  // which gives Append's result without joining the two buffers.
  const uint32_t crc =
      static_cast<uint32_t>(::crc32(Crc(record.data(), record.size()), t.data(), 8));
  for (int i = 0; i < 4; ++i) t[static_cast<size_t>(8 + i)] = static_cast<uint8_t>(crc >> (8 * i));
  return t;
}

SaveTrailer::Verdict SaveTrailer::Check(std::span<const uint8_t> file,
                                        std::span<const uint8_t>& record, std::string& error) {
  record = file;
  // This must come before the subtraction below, which would wrap for a file under 12 bytes.
  if (file.size() < k_Size) return Verdict::Absent;
  const size_t body = file.size() - k_Size;
  const uint8_t* t = file.data() + body;
  const uint32_t mark = Le32(t), length = Le32(t + 4), stored = Le32(t + 8);
  // A 100-byte file has a body of 88, so its length field must read 88.
  const bool lengthFits = length == body;

  if (mark != static_cast<uint32_t>(k_Mark)) {
    // With neither mark nor length matching, the tail is taken as ordinary record data.
    if (!lengthFits) return Verdict::Absent;
    // Length right, mark wrong: a trailer whose mark was hit, if the checksum taken with the
    // true mark agrees (an older file's tail matching both by chance is 1 in 2^32).
    const auto m = static_cast<uint32_t>(k_Mark);
    const uint8_t fixed[8] = {static_cast<uint8_t>(m),       static_cast<uint8_t>(m >> 8),
                              static_cast<uint8_t>(m >> 16), static_cast<uint8_t>(m >> 24),
                              t[4], t[5], t[6], t[7]};
    const uLong crc = ::crc32(Crc(file.data(), body), fixed, sizeof fixed);
    if (static_cast<uint32_t>(crc) != stored) return Verdict::Absent;
    error = "its integrity mark is damaged";
    return Verdict::Damaged;
  }
  if (!lengthFits) {
    error = "its integrity trailer gives a record of " + std::to_string(length) +
            " bytes, but the file holds " + std::to_string(body);
    return Verdict::Damaged;
  }
  // body + 8 takes in the record, mark and length and stops before the stored checksum.
  if (Crc(file.data(), body + 8) != stored) {
    error = "its checksum does not match: the file changed after it was written";
    return Verdict::Damaged;
  }
  // Only an intact trailer is cut off; on the other verdicts `record` still spans the whole file.
  record = file.first(body);
  return Verdict::Intact;
}
