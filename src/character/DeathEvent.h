#pragma once
// The record of the hit that took the last life of a run: who ran, what hit them, where and
// with what haul. Filled by CharacterCollider on the fatal hit only; until then it holds the
// previous run's values (or empty ones). A plain value, copied freely.

#include <cstdint>
#include <string>

struct DeathEvent {
  std::string character;     // the character model's characterName
  std::string obstacleType;  // class of the obstacle behaviour hit, e.g. "SimpleBarricade"
  std::string themeUsed;     // the run's themeName
  int32_t coins = 0;         // fishbones collected in the run
  int32_t premium = 0;       // premium currency collected in the run
  int32_t score = 0;         // the track manager's score at the hit
  float worldDistance = 0;   // world units run at the hit
};
