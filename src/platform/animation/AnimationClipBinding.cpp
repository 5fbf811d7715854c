/*
 * Turns a clip's path-based curves into a list of transforms with curve indexes, then samples
 * those curves to pose them. Bind builds the list and records the clip's version; Apply compares
 * versions first and binds again if the curves changed, since the stored indexes point into the
 * clip's curve list.
 */
#include "platform/animation/AnimationClipBinding.h"

#include <string>

#include "platform/animation/AnimationClip.h"
#include "platform/app/Debug.h"
#include "platform/core/Transform.h"

namespace engine {

void AnimationClipBinding::Clear() {
  m_Clip.reset();
  m_Version = 0;
  m_Root.reset();
  m_Targets.clear();
}

void AnimationClipBinding::Bind(std::shared_ptr<const AnimationClip> clip, Transform* root) {
  Clear();
  m_Clip = std::move(clip);
  m_Root = root;
  const AnimationClip* c = m_Clip.get();
  if (!c || !root) return;
  m_Version = c->version();
  const auto& curves = c->curves();
  for (size_t i = 0; i < curves.size(); ++i) {
    const auto& curve = curves[i];
    Transform* t = curve.path.empty() ? root : root->Find(curve.path);
    if (!t) {
      Debug::LogWarning("Animation clip '" + c->name() + "' animates '" + curve.path + "', which '" +
                            root->name() + "' does not have.",
                        root);
      continue;
    }
    Target* target = nullptr;
    // Curves that reach the same transform share one target, which lets Apply write each group in
    // one call.
    for (Target& existing : m_Targets)
      if (existing.transform.get() == t) target = &existing;
    if (!target) {
      m_Targets.push_back(Target{Handle<Transform>(t), {}, 0});
      target = &m_Targets.back();
      for (int16_t& k : target->curve) k = -1;
    }
    const int p = static_cast<int>(curve.property);
    target->curve[p] = static_cast<int16_t>(i);
    // Properties come in threes, so p / 3 is the group: p = 4 (euler y) gives 1 and sets bit 1,
    // value 2.
    target->groups |= static_cast<uint8_t>(1u << (p / 3));
  }
}

void AnimationClipBinding::Apply(float clipTime) {
  if (!m_Clip) return;
  // Bind begins by clearing m_Clip, so it is given its own shared pointer, which keeps the clip
  // alive through the call.
  if (m_Version != m_Clip->version()) Bind(std::shared_ptr<const AnimationClip>(m_Clip), m_Root.get());
  const auto& curves = m_Clip->curves();
  for (const Target& target : m_Targets) {
    Transform* t = target.transform.get();
    if (!t) continue;
    // An axis without a curve returns the value passed in, so animating x alone leaves y and z as
    // they are.
    auto sample = [&](int p, float current) {
      const int16_t k = target.curve[p];
      return k < 0 ? current : curves[static_cast<size_t>(k)].curve.Evaluate(clipTime);
    };
    if (target.groups & 1) {
      const Vector3 cur = t->localPosition();
      t->setLocalPosition(Vector3(sample(0, cur.x), sample(1, cur.y), sample(2, cur.z)));
    }
    if (target.groups & 2) {
      // Angles not animated keep their current value.
      const bool all = target.curve[3] >= 0 && target.curve[4] >= 0 && target.curve[5] >= 0;
      // With all three angles animated the current ones are never used, so reading them from the
      // transform is skipped.
      const Vector3 cur = all ? Vector3(0) : t->localEulerAngles();
      t->setLocalEulerAngles(Vector3(sample(3, cur.x), sample(4, cur.y), sample(5, cur.z)));
    }
    if (target.groups & 4) {
      const Vector3 cur = t->localScale();
      t->setLocalScale(Vector3(sample(6, cur.x), sample(7, cur.y), sample(8, cur.z)));
    }
  }
}

}  // namespace engine
