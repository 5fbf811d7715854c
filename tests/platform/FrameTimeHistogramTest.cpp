// Frame times in a fixed-size histogram: its quantiles against the exact ones of the same
// frames (within the half bin it promises), the ends of its scale, and adding without
// allocating.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/diagnostics/AllocationCounter.h"
#include "platform/diagnostics/FrameTimeHistogram.h"

using engine::FrameTimeHistogram;

namespace {

// The frame of rank ceil(q x n) in time order.
double Exact(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  const auto rank = std::max<size_t>(1, static_cast<size_t>(std::ceil(q * static_cast<double>(v.size()))));
  return v[rank - 1];
}

TEST(FrameTimeHistogram, QuantilesMatchTheExactOnesWithinHalfABin) {
  struct Case {
    const char* name;
    int frames;
    std::function<double(int)> ms;  // frame i's time
  };
  const Case cases[] = {
      {"steady 33 ms with a little jitter", 10000, [](int i) { return 33.3 + 0.01 * (i % 7); }},
      // One frame in a thousand stalls: the median does not see them, p99.9 does.
      {"fast frames and rare stalls", 100000, [](int i) { return i % 1000 == 999 ? 30.0 + i % 3 : 0.4 + 0.001 * (i % 50); }},
      {"spread over four orders", 5000, [](int i) { return 0.01 * std::pow(1.002, i); }},
      {"a single frame", 1, [](int) { return 263.0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrameTimeHistogram h;
    std::vector<double> all;
    for (int i = 0; i < c.frames; ++i) {
      h.Add(c.ms(i));
      all.push_back(c.ms(i));
    }
    EXPECT_EQ(h.count(), static_cast<uint64_t>(c.frames));
    EXPECT_EQ(h.max(), *std::max_element(all.begin(), all.end()));
    EXPECT_EQ(h.min(), *std::min_element(all.begin(), all.end()));
    for (double q : {0.0, 0.5, 0.9, 0.99, 0.999, 1.0}) {
      const double exact = Exact(all, q);
      EXPECT_NEAR(h.Quantile(q), exact, exact * 0.005 + 1e-12) << "q " << q;
    }
  }
}

TEST(FrameTimeHistogram, TimesOffTheScaleCountInItsEndBinsAndNothingCountsAsZero) {
  FrameTimeHistogram h;
  EXPECT_EQ(h.count(), 0u);
  EXPECT_EQ(h.Quantile(0.5), 0.0);
  EXPECT_EQ(h.max(), 0.0);
  h.Add(-1.0);
  h.Add(std::numeric_limits<double>::quiet_NaN());
  h.Add(1e9);  // eleven days
  EXPECT_EQ(h.count(), 3u);
  EXPECT_EQ(h.min(), 0.0);
  EXPECT_EQ(h.max(), 1e9);
  EXPECT_LE(h.Quantile(0.5), FrameTimeHistogram::kLowestMs * FrameTimeHistogram::kGrowth);
  EXPECT_EQ(h.Quantile(0.0), 0.0);
  EXPECT_EQ(h.Quantile(1.0), 1e9);
}

TEST(FrameTimeHistogram, AddingAllocatesNothing) {
  FrameTimeHistogram h;
  const uint64_t before = engine::AllocationCounter::threadCount();
  for (int i = 0; i < 100000; ++i) h.Add(0.1 * (i % 400));
  EXPECT_EQ(engine::AllocationCounter::threadCount(), before);
}

}  // namespace
