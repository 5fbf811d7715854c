#pragma once
// Steps every live Animator and Animation player in the animation phase of the frame (after
// the task resumes, before LateUpdate), with the frame's game time. With time frozen
// (a time scale of 0) nothing advances and no state callback runs.
// Components register themselves while live; adding or removing during the step is safe
// (a removed one is skipped; one added during the step, or removed and added again, is
// stepped from the next frame on).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/EngineSystem.h"

namespace engine {

class Animation;
class Animator;

class AnimationSystem final : public EngineSystem {
 public:
  void Animate(float dt) override;

  void Add(Animator* a);
  void Remove(Animator* a);
  void Add(Animation* a);
  void Remove(Animation* a);
  size_t animatorCount() const { return m_Animators.size() - m_AnimatorHoles; }
  size_t playerCount() const { return m_Players.size() - m_PlayerHoles; }

 private:
  template <class T>
  static void RemoveFrom(std::vector<T*>& list, T* item, size_t& holes, bool stepping);
  void Compact();
  std::vector<Animator*> m_Animators;  // null where removed during a step
  std::vector<Animation*> m_Players;
  size_t m_AnimatorHoles = 0;
  size_t m_PlayerHoles = 0;
  bool m_Stepping = false;
};

}  // namespace engine
