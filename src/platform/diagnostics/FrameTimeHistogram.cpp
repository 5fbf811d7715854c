#include "platform/diagnostics/FrameTimeHistogram.h"

#include <algorithm>
#include <cmath>

namespace engine {

size_t FrameTimeHistogram::BinOf(double ms) {
  if (!(ms > kLowestMs)) return 0;
  const double bin = std::log(ms / kLowestMs) / std::log(kGrowth);
  return std::min(kBins - 1, static_cast<size_t>(bin));
}

void FrameTimeHistogram::Add(double ms) {
  if (!(ms > 0.0)) ms = 0.0;  // NaN too
  ++m_Bins[BinOf(ms)];
  if (m_Count == 0) {
    m_Min = m_Max = ms;
  } else {
    m_Min = std::min(m_Min, ms);
    m_Max = std::max(m_Max, ms);
  }
  ++m_Count;
}

double FrameTimeHistogram::Quantile(double q) const {
  if (m_Count == 0) return 0.0;
  q = std::clamp(std::isnan(q) ? 0.0 : q, 0.0, 1.0);
  const auto rank = std::clamp<uint64_t>(static_cast<uint64_t>(std::ceil(q * static_cast<double>(m_Count))), 1, m_Count);
  // The least and the greatest are known exactly.
  if (rank == 1) return m_Min;
  if (rank == m_Count) return m_Max;
  uint64_t seen = 0;
  size_t bin = 0;
  for (; bin < kBins; ++bin) {
    seen += m_Bins[bin];
    if (seen >= rank) break;
  }
  // The geometric middle of the bin: within half a bin of every time in it.
  const double middle = kLowestMs * std::pow(kGrowth, static_cast<double>(bin) + 0.5);
  return std::clamp(middle, m_Min, m_Max);
}

}  // namespace engine
