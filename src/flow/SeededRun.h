#pragma once
// A run on the week's track: every run made in the same seven-day bucket of the year uses the
// same track seed (days 1-6 give 0, days 7-13 give 1, ...). Ends in the loadout.

#include <cstdint>

#include "flow/Modifier.h"

class SeededRun : public Modifier {
 public:
  static constexpr int32_t k_DaysInAWeek = 7;

  // The seed of today's local date.
  SeededRun();
  // The seed of a given day of the year (1 to 366).
  explicit SeededRun(int32_t dayOfYear) : m_Seed(dayOfYear / k_DaysInAWeek) {}

  int32_t seed() const { return m_Seed; }
  void OnRunStart(GameState* state) override;
  bool OnRunEnd(GameState* state) override;

 protected:
  int32_t m_Seed;
};
