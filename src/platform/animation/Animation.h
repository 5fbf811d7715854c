#pragma once
// The simple animation player: plays one clip at a time on its object's named children, no
// state machine. It knows a default clip (`clip`) and any clips added by name. With
// `playAutomatically` it plays the default clip when it starts. A clip that does not loop
// holds its last pose and stops at its end. The AnimationSystem advances it every frame.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationClipBinding.h"
#include "platform/core/Behaviour.h"

namespace engine {

class AnimationClip;
class AnimationSystem;

class Animation final : public Behaviour {
  ENGINE_COMPONENT(Animation)
 public:
  Animation() = default;
  ~Animation() override;

  std::shared_ptr<AnimationClip> clip;  // the default clip; may be null
  bool playAutomatically = true;

  // Adds (or replaces) a clip under a name.
  void AddClip(std::shared_ptr<AnimationClip> clip, std::string name);
  int GetClipCount() const { return static_cast<int>(m_Clips.size()); }

  // Plays the default clip from its start; a clip already playing goes on where it is.
  // False (nothing happens) without a default clip.
  bool Play();
  // Plays the named clip; false (with a warning line) for an unknown name.
  bool Play(std::string_view name);
  void Stop();
  bool isPlaying() const { return m_Run->playing != nullptr; }
  bool IsPlaying(std::string_view name) const;
  // Seconds into the clip playing (0 when stopped).
  float time() const { return m_Run->time; }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  // One step of `dt` seconds (the AnimationSystem calls it).
  void Advance(float dt);

 private:
  friend class AnimationSystem;
  struct Entry {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
  };
  void Begin(const std::shared_ptr<AnimationClip>& c);

  std::vector<Entry> m_Clips;
  // Playback; a copy has the clips and settings and is not playing.
  struct RunState {
    std::shared_ptr<AnimationClip> playing;
    float time = 0;
    AnimationClipBinding binding;
    int32_t systemIndex = -1;
  };
  Fresh<RunState> m_Run;
};

}  // namespace engine
