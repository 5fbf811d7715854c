#pragma once
// Power-up kinds, stored as a 32-bit integer (the key of the saved power-up counts).
// Consumable::ConsumableType names the same enumeration.

#include <cstdint>

enum class ConsumableType : int32_t {
  NONE = 0,
  COIN_MAG = 1,
  SCORE_MULTIPLAYER = 2,
  INVINCIBILITY = 3,
  EXTRALIFE = 4,
  MAX_COUNT = 5,  // end marker, not a kind
};
