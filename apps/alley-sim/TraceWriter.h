#pragma once
// The --trace file: one JSON object per frame, with the frame's game work in ms, its heap
// allocations, the live object count and whether it created an object or made an asset
// request; in the runner scene also the run's state, track, character and counters.

#include <cstdint>
#include <cstdio>
#include <string>

namespace sim {

// What one frame cost (see Simulation).
struct FrameCost {
  double ms = 0;
  uint64_t allocations = 0;
  size_t liveObjects = 0;
  bool creating = false;  // the frame made an object or an asset request
};

class TraceWriter {
 public:
  // No trace for an empty `path`. A file that cannot be opened for writing ends the program
  // (status 2); nothing waits for a FIFO without a reader.
  explicit TraceWriter(const std::string& path);
  ~TraceWriter();
  TraceWriter(const TraceWriter&) = delete;
  TraceWriter& operator=(const TraceWriter&) = delete;

  bool enabled() const { return m_File != nullptr; }
  // The frame's line: the runner's figures in the runner scene, else the scene and its top
  // state. False once writing has failed (errno says why).
  bool Write(int64_t frame, double clock, const FrameCost& cost, bool runner);
  // Writes out what is buffered and closes the file: a full disk shows here at the latest.
  // False when some of the trace was not written, said on standard error unless a frame's
  // line already failed (the frames stopped for it and said so).
  bool Close();

 private:
  std::string m_Path;
  std::FILE* m_File = nullptr;
  bool m_WriteFailed = false;
};

}  // namespace sim
