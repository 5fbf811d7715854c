#pragma once
// Writes interleaved float samples as a 16-bit PCM WAV file (clipped to [-1, 1]), and reads
// back the levels a person checks first.

#include <span>
#include <string>

namespace wav {

// False (and `error` set to the system's reason) when the file could not be written whole.
bool Write(const std::string& path, std::span<const float> interleaved, int channels, int rate, std::string& error);

struct Levels {
  double seconds = 0;
  double peakDb = -120;  // dB of full scale
  double rmsDb = -120;
  long clipped = 0;      // samples at or beyond full scale
};
Levels Measure(std::span<const float> interleaved, int channels, int rate);

}  // namespace wav
