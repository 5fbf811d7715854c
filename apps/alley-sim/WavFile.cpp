/*
 * Builds the whole WAV image in memory, a 44-byte header and then the samples, and hands it to the
 * disk in one write. The Put helpers append integers low byte first, as RIFF requires, whatever
 * the machine's byte order. Measure works on the raw floats, so it sees peaks that Write clips.
 */
#include "WavFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace wav {

namespace {

void Put16(std::vector<unsigned char>& b, uint16_t v) {
  b.push_back(static_cast<unsigned char>(v & 0xff));
  b.push_back(static_cast<unsigned char>(v >> 8));
}
void Put32(std::vector<unsigned char>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xff));
}
void PutTag(std::vector<unsigned char>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

}  // namespace

bool Write(const std::string& path, std::span<const float> interleaved, int channels, int rate, std::string& error) {
  const uint32_t dataBytes = static_cast<uint32_t>(interleaved.size() * 2);
  std::vector<unsigned char> b;
  b.reserve(44 + dataBytes);
  PutTag(b, "RIFF");
  // Counts what follows this field: the header's 44 bytes less the first 8, plus the samples.
  Put32(b, 36 + dataBytes);
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  Put32(b, 16);
  Put16(b, 1);  // PCM
  Put16(b, static_cast<uint16_t>(channels));
  Put32(b, static_cast<uint32_t>(rate));
  Put32(b, static_cast<uint32_t>(rate * channels * 2));
  Put16(b, static_cast<uint16_t>(channels * 2));
  Put16(b, 16);
  PutTag(b, "data");
  Put32(b, dataBytes);
  for (float v : interleaved) {
    // NaN becomes silence, since clamp would pass it on to lround. Scaled by 32767, -1 gives
    // -32767 and 0.5 gives 16384.
    const float c = std::isnan(v) ? 0.0f : std::clamp(v, -1.0f, 1.0f);
    Put16(b, static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767.0f))));
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = std::strerror(errno);
    return false;
  }
  const bool wrote = std::fwrite(b.data(), 1, b.size(), f) == b.size();
  // Kept before fclose can overwrite errno; closing can itself fail, as buffered bytes may only be
  // written then.
  int e = errno;
  const bool closed = std::fclose(f) == 0;
  if (!closed && wrote) e = errno;
  if (!wrote || !closed) {
    error = std::strerror(e);
    return false;
  }
  return true;
}

Levels Measure(std::span<const float> interleaved, int channels, int rate) {
  Levels l;
  if (channels <= 0 || rate <= 0 || interleaved.empty()) return l;
  double peak = 0, sum = 0;
  for (float v : interleaved) {
    const double a = std::fabs(v);
    peak = std::max(peak, a);
    sum += a * a;
    if (a >= 1.0) ++l.clipped;
  }
  l.seconds = static_cast<double>(interleaved.size()) / channels / rate;
  // Silence gets the -120 floor because log10(0) is minus infinity; a peak of 0.5 gives about
  // -6.02.
  l.peakDb = peak > 0 ? 20.0 * std::log10(peak) : -120.0;
  const double rms = std::sqrt(sum / static_cast<double>(interleaved.size()));
  l.rmsDb = rms > 0 ? 20.0 * std::log10(rms) : -120.0;
  return l;
}

}  // namespace wav
