#include "track/MultiplierModifierList.h"

#include <cstddef>
#include <utility>

void MultiplierModifierList::Add(const void* owner, Modifier f) {
  if (!f) return;
  m_Entries.push_back({owner, std::move(f)});
}

bool MultiplierModifierList::Remove(const void* owner) {
  for (size_t i = m_Entries.size(); i-- > 0;) {
    if (m_Entries[i].owner != owner) continue;
    m_Entries.erase(m_Entries.begin() + static_cast<std::ptrdiff_t>(i));
    return true;
  }
  return false;
}

int32_t MultiplierModifierList::Apply(int32_t multiplier) const {
  for (size_t i = 0; i < m_Entries.size(); ++i) multiplier = m_Entries[i].function(multiplier);
  return multiplier;
}
