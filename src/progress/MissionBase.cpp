#include "progress/MissionBase.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/app/Random.h"
#include "progress/BarrierJumpMission.h"
#include "progress/MultiplierMission.h"
#include "progress/PickupMission.h"
#include "progress/SaveReader.h"
#include "progress/SaveWriter.h"
#include "progress/SingleRunMission.h"
#include "progress/SlidingMission.h"

void MissionBase::Created() {
  const int32_t i = engine::Random::Range(0, 4);
  // One draw sets both values: index 2 of a pickup mission gives a max of 3000 and a reward of 3.
  max = targets()[i];
  reward = i + 1;
  progress = 0.0f;
}

bool MissionBase::isComplete() const {
  const float ratio = progress / max;
  return ratio >= 1.0f;
}

void MissionBase::Serialize(SaveWriter& writer) const {
  writer.WriteFloat(progress);
  writer.WriteFloat(max);
  writer.WriteInt32(reward);
}

bool MissionBase::Deserialize(SaveReader& reader) {
  float p = 0, m = 0;
  int32_t r = 0;
  // The fields are assigned only after all three reads succeed, so a short record leaves the
  // mission unchanged.
  if (!reader.ReadFloat(p) || !reader.ReadFloat(m) || !reader.ReadInt32(r)) return false;
  progress = p;
  max = m;
  reward = r;
  return true;
}

std::unique_ptr<MissionBase> MissionBase::GetNewMissionFromType(MissionType type) {
  switch (type) {
    case MissionType::SINGLE_RUN: return std::make_unique<SingleRunMission>();
    case MissionType::PICKUP: return std::make_unique<PickupMission>();
    case MissionType::OBSTACLE_JUMP: return std::make_unique<BarrierJumpMission>();
    case MissionType::SLIDING: return std::make_unique<SlidingMission>();
    case MissionType::MULTIPLIER: return std::make_unique<MultiplierMission>();
    case MissionType::MAX: break;
  }
  return nullptr;
}

// The limits are tested before the cast, because converting a float that does not fit the integer
// type is undefined.
std::string MissionBase::AsInteger(float value) {
  int64_t whole = 0;
  if (std::isnan(value))
    whole = 0;
  else if (value >= 2147483647.0f)
    whole = INT32_MAX;
  else if (value <= -2147483648.0f)
    whole = INT32_MIN;
  else
    whole = static_cast<int64_t>(std::trunc(value));
  return std::to_string(whole);
}

std::string MissionBase::AsFloatText(float value) {
  char buf[32];
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  if (ec != std::errc()) return "0";
  return std::string(buf, end);
#else
  // A C++ library without to_chars for floats (the web build's libc++ 13): the fewest
  // significant digits that read back as the same float, as to_chars gives them.
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(buf, nullptr) == value) break;
  }
  return std::string(buf);
#endif
}
