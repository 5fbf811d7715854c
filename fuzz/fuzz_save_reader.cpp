// Fuzz target for the save reader: any bytes at all must read without a crash, a leak or an
// allocation out of proportion to the input, and a record that loads must write back to a
// file that loads to the very same record (the writer and the reader agree).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "progress/PlayerData.h"
#include "progress/SaveReader.h"
#include "progress/SaveWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PlayerData first;
  SaveReader reader(data, size);
  const SaveReadResult result = first.Deserialize(reader);
  if (!result.ok()) return 0;

  SaveWriter w1;
  first.Serialize(w1);
  PlayerData second;
  SaveReader again(w1.bytes());
  const SaveReadResult back = second.Deserialize(again);
  if (!back.ok() || !back.warnings.empty() || again.remaining() != 0) __builtin_trap();
  SaveWriter w2;
  second.Serialize(w2);
  if (w1.bytes() != w2.bytes()) __builtin_trap();
  return 0;
}
