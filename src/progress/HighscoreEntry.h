#pragma once
// One line of the local top-ten table. Entries order by descending score: CompareTo is the
// three-way comparison of the other score with this one, so a higher score sorts first.

#include <cstdint>
#include <string>

struct HighscoreEntry {
  std::string name;
  int32_t score = 0;

  // < 0 when this entry sorts before `other` (its score is higher), 0 on equal scores.
  int CompareTo(const HighscoreEntry& other) const;
  bool operator==(const HighscoreEntry&) const = default;
};
