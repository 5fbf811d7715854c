/*
 * Compares scores without subtracting them, so extreme values cannot overflow.
 */
#include "progress/HighscoreEntry.h"

int HighscoreEntry::CompareTo(const HighscoreEntry& other) const {
  return other.score < score ? -1 : (other.score > score ? 1 : 0);
}
