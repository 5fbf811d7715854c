#pragma once
// The --track-log file: one JSON object per line per segment of the run, with its template,
// length, whether it is mirrored, and its obstacles and pickups by kind, lane (0 left to 2
// right as the player sees them) and distance along it.
//
// Each segment is written once: when it is among the first three ahead of the moving
// character (its obstacles and pickups have long arrived, and the barrels on it have not
// started rolling), or at the end for the ones never come near.

#include <cstdio>
#include <string>
#include <vector>

#include "bot/TrackAhead.h"
#include "platform/core/Object.h"

class TrackSegment;

namespace sim {

class TrackLog {
 public:
  // No log for an empty `path`; a file that cannot be opened for writing ends the program
  // (status 2).
  explicit TrackLog(const std::string& path);
  ~TrackLog();
  TrackLog(const TrackLog&) = delete;
  TrackLog& operator=(const TrackLog&) = delete;

  // After a frame: the segments that have come near; with `everything`, all the others.
  void AfterFrame(bool everything);
  // Writes out what is buffered and closes the file; false, said on standard error, when
  // some of the log was not written.
  bool Close();

 private:
  void Write(const TrackSegment& seg, float laneOffset);

  std::string m_Path;
  std::FILE* m_File = nullptr;
  std::vector<engine::ObjectId> m_Written;
  std::vector<TrackAhead::Item> m_Obstacles, m_Pickups;
};

}  // namespace sim
