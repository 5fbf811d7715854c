#include "platform/animation/AnimationSystem.h"

#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"

namespace engine {

// Removal swaps the last entry in, unless a step walks the list: then the slot is emptied
// and the list compacted after the step.
template <class T>
void AnimationSystem::RemoveFrom(std::vector<T*>& list, T* item, size_t& holes, bool stepping) {
  const int32_t index = item->m_Run->systemIndex;
  if (index < 0 || static_cast<size_t>(index) >= list.size() || list[static_cast<size_t>(index)] != item) return;
  item->m_Run->systemIndex = -1;
  if (stepping) {
    list[static_cast<size_t>(index)] = nullptr;
    ++holes;
    return;
  }
  T* last = list.back();
  list[static_cast<size_t>(index)] = last;
  if (last) last->m_Run->systemIndex = index;
  list.pop_back();
}

void AnimationSystem::Add(Animator* a) {
  if (a->m_Run->systemIndex >= 0) return;
  a->m_Run->systemIndex = static_cast<int32_t>(m_Animators.size());
  m_Animators.push_back(a);
}
void AnimationSystem::Remove(Animator* a) { RemoveFrom(m_Animators, a, m_AnimatorHoles, m_Stepping); }

void AnimationSystem::Add(Animation* a) {
  if (a->m_Run->systemIndex >= 0) return;
  a->m_Run->systemIndex = static_cast<int32_t>(m_Players.size());
  m_Players.push_back(a);
}
void AnimationSystem::Remove(Animation* a) { RemoveFrom(m_Players, a, m_PlayerHoles, m_Stepping); }

void AnimationSystem::Animate(float dt) {
  if (!(dt > 0)) return;
  m_Stepping = true;
  // Each walk stops at the length its list had when it began: one switched off and on
  // again by a state callback sits beyond it and is not stepped twice in one frame.
  const size_t animators = m_Animators.size();
  for (size_t i = 0; i < animators; ++i)
    if (Animator* a = m_Animators[i]) a->Evaluate(dt);
  const size_t players = m_Players.size();
  for (size_t i = 0; i < players; ++i)
    if (Animation* p = m_Players[i]) p->Advance(dt);
  m_Stepping = false;
  Compact();
}

void AnimationSystem::Compact() {
  auto squeeze = [](auto& list, size_t& holes) {
    if (holes == 0) return;
    size_t w = 0;
    for (size_t r = 0; r < list.size(); ++r) {
      auto* item = list[r];
      if (!item) continue;
      item->m_Run->systemIndex = static_cast<int32_t>(w);
      list[w++] = item;
    }
    list.resize(w);
    holes = 0;
  };
  squeeze(m_Animators, m_AnimatorHoles);
  squeeze(m_Players, m_PlayerHoles);
}

}  // namespace engine
