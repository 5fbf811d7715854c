/*
 * Recomputes the five colour flags from the current word every frame; they are independent, so a
 * word in two lists sets both.
 */
#include "minis/stringcompare.h"

#include <algorithm>

#include "platform/app/Debug.h"

using namespace engine;

namespace {
bool AnyEqual(const std::vector<std::string>& words, const std::string& value) {
  return std::find(words.begin(), words.end(), value) != words.end();
}
}  // namespace

void stringcompare::Update() {
  red1 = AnyEqual(red, mainvalue);
  green1 = AnyEqual(green, mainvalue);
  brown1 = mainvalue == brown;
  blue1 = AnyEqual(blue, mainvalue);
  yellow1 = AnyEqual(yellow, mainvalue);
  // With nothing logged yet the first pass logs whatever the result is.
  if (!m_Logged->any || m_Logged->red != red1) {
    Debug::Log(red1 ? "1" : "2", this);
    m_Logged = Logged{true, red1};
  }
}
