/*
 * Sets the track seed as the run starts and takes over its end by quitting to the loadout.
 */
#include "flow/SeededRun.h"

#include <ctime>

#include "flow/GameState.h"
#include "track/TrackManager.h"

namespace {
int32_t TodayDayOfYear() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_yday + 1;  // tm_yday counts from 0
}
}  // namespace

// Integer division: day 365 gives 365 / 7 = 52.
SeededRun::SeededRun() : m_Seed(TodayDayOfYear() / k_DaysInAWeek) {}

void SeededRun::OnRunStart(GameState* state) {
  if (TrackManager* tm = state->trackManager.get()) tm->setTrackSeed(m_Seed);
}

bool SeededRun::OnRunEnd(GameState* state) {
  state->QuitToLoadout();
  return false;
}
