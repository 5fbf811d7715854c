#pragma once
// A clip bound to the transforms of one animated object: each curve's path resolved once to a
// transform (held by handle, so a destroyed child is skipped), grouped per transform so that
// applying a pose sets each transform's position, rotation and scale at most once.
// Applying allocates nothing; a clip whose curves changed is bound again first.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Handle.h"

namespace engine {

class AnimationClip;
class Transform;

class AnimationClipBinding {
 public:
  // Resolves the clip's paths below `root`. A path that is not found is reported once with
  // a warning line and left out. The binding keeps the clip alive.
  void Bind(std::shared_ptr<const AnimationClip> clip, Transform* root);
  const AnimationClip* clip() const { return m_Clip.get(); }
  // Poses the bound transforms at `clipTime` seconds (already wrapped or clamped).
  void Apply(float clipTime);
  void Clear();
  // Room for a clip of `curves` curves, so binding one later allocates nothing.
  void Reserve(size_t curves) { m_Targets.reserve(curves); }

 private:
  struct Target {
    Handle<Transform> transform;
    int16_t curve[9];  // curve index per animated property, -1 where not animated
    uint8_t groups = 0;  // bit 0 position, 1 rotation, 2 scale
  };
  std::shared_ptr<const AnimationClip> m_Clip;
  uint32_t m_Version = 0;
  Handle<Transform> m_Root;
  std::vector<Target> m_Targets;
};

}  // namespace engine
