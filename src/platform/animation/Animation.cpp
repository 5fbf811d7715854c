#include "platform/animation/Animation.h"

#include <algorithm>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/app/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

namespace engine {

Animation::~Animation() {
  if (m_Run->systemIndex >= 0)
    if (Engine* e = Engine::currentOrNull())
      if (auto* s = e->FindSystem<AnimationSystem>()) s->Remove(this);
}

void Animation::AddClip(std::shared_ptr<AnimationClip> c, std::string name) {
  for (Entry& e : m_Clips)
    if (e.name == name) {
      e.clip = std::move(c);
      return;
    }
  m_Clips.push_back(Entry{std::move(name), std::move(c)});
}

// The clip already playing is left alone, so calling Play every frame does not restart it. The
// binding outlasts Stop, so replaying the last bound clip skips the path lookup.
void Animation::Begin(const std::shared_ptr<AnimationClip>& c) {
  if (m_Run->playing == c) return;
  m_Run->playing = c;
  m_Run->time = 0;
  if (m_Run->binding.clip() != c.get()) m_Run->binding.Bind(c, transform());
}

bool Animation::Play() {
  if (!clip) return false;
  Begin(clip);
  return true;
}

bool Animation::Play(std::string_view name) {
  // An entry that has the name but a null clip counts as not found.
  for (const Entry& e : m_Clips)
    if (e.name == name && e.clip) {
      Begin(e.clip);
      return true;
    }
  Debug::LogWarning("Animation on '" + this->name() + "' has no clip '" + std::string(name) + "'.", this);
  return false;
}

void Animation::Stop() {
  m_Run->playing.reset();
  m_Run->time = 0;
}

// A name in the list is decided by its entry alone; the clip's own name is tried only when no
// entry matches.
bool Animation::IsPlaying(std::string_view name) const {
  if (!m_Run->playing) return false;
  for (const Entry& e : m_Clips)
    if (e.name == name) return e.clip == m_Run->playing;
  return m_Run->playing->name() == name;
}

void Animation::Start() {
  if (playAutomatically) Play();
}

void Animation::OnEnable() {
  Engine::current().System<AnimationSystem>().Add(this);
  // The binding is made when a clip first plays (from Start, a frame after the object was
  // made, or on a hit): its room is made now, with the object.
  size_t curves = clip ? clip->curves().size() : 0;
  for (const Entry& e : m_Clips)
    if (e.clip) curves = std::max(curves, e.clip->curves().size());
  // A binding has at most one target per curve, so the largest curve count is enough room.
  m_Run->binding.Reserve(curves);
}

void Animation::OnDisable() {
  if (Engine* e = Engine::currentOrNull())
    if (auto* s = e->FindSystem<AnimationSystem>()) s->Remove(this);
}

void Animation::Advance(float dt) {
  if (!m_Run->playing) return;
  // Keep the clip alive through the pose even if a callback elsewhere drops it.
  const std::shared_ptr<AnimationClip> c = m_Run->playing;
  m_Run->time += dt;
  // The end is noted before posing but acted on after it: at 0.9 s of a 1 s clip, a 0.2 s step
  // gives 1.1, WrapTime clamps that to 1.0, and the last pose is applied before playback stops.
  const bool ended = !c->isLooping() && m_Run->time >= c->length();
  m_Run->binding.Apply(c->WrapTime(m_Run->time));
  if (ended) {
    m_Run->playing.reset();
    m_Run->time = 0;
  }
}

}  // namespace engine
