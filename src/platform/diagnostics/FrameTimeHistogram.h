#pragma once
// Frame times kept in a fixed amount of memory, however long a program runs: a count per
// bin of a logarithmic scale from 1 microsecond to 1000 seconds, each bin 1 % wider than the
// one below, with the exact least and greatest time beside. Quantiles (the median, p99,
// p99.9) come out to within half a bin, 0.5 %; a time outside the scale counts in its end
// bin. For tools and benchmarks that report frame times (alley-sim's summary).
//
// Adding allocates nothing; the whole histogram is about 17 KB.

#include <array>
#include <cstddef>
#include <cstdint>

namespace engine {

class FrameTimeHistogram {
 public:
  static constexpr double kLowestMs = 1e-3;
  static constexpr double kHighestMs = 1e6;
  static constexpr double kGrowth = 1.01;  // each bin's upper edge over its lower one
  static constexpr size_t kBins = 2084;    // ceil(log(kHighestMs / kLowestMs) / log(kGrowth)) + 1

  // One frame's time in milliseconds (negative times and NaN count as 0).
  void Add(double ms);
  uint64_t count() const { return m_Count; }
  // Exact; 0 when nothing was added.
  double min() const { return m_Count ? m_Min : 0.0; }
  double max() const { return m_Count ? m_Max : 0.0; }
  // The time that a share `q` (0..1) of the frames do not exceed: the frame of rank
  // ceil(q x count) in time order (the least for q = 0), as the middle of its bin, kept
  // within min() and max(); the least and the greatest frame exactly. 0 when nothing was
  // added.
  double Quantile(double q) const;

 private:
  static size_t BinOf(double ms);
  std::array<uint64_t, kBins> m_Bins{};
  uint64_t m_Count = 0;
  double m_Min = 0.0, m_Max = 0.0;
};

}  // namespace engine
