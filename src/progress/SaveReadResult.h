#pragma once
// What reading a save record found: loaded (perhaps with repairs, listed as warnings), too
// old to read (a version from 1 to 5), or damaged (including a version no release wrote).

#include <cstdint>
#include <string>
#include <vector>

struct SaveReadResult {
  enum class Status { Loaded, TooOld, Damaged };
  Status status = Status::Damaged;
  int32_t version = 0;                // as stored in the file; 0 when it could not be read
  std::string error;                  // why, when not loaded
  std::vector<std::string> warnings;  // what was repaired or dropped, when loaded
  bool verified = false;              // the file carried an intact integrity trailer
  // Damaged only after the record: the record itself read whole, but the bytes after it
  // are not its trailer (cut short, or something else). The record was read in full.
  bool recordRead = false;
  bool ok() const { return status == Status::Loaded; }
};
