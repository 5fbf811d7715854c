/*
 * Keeps a tree of groups and a list of named decibel parameters. m_Groups owns the groups, while
 * m_Order and each group's child list hold raw pointers into it, so the order is rebuilt whenever
 * a group is added. Parameters bound to a group read and write its level directly, and level
 * changes raise m_Version.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Debug.h"

namespace engine {

namespace audio {
float DecibelsToLinear(float db) {
  if (db <= kMinDecibels) return 0.0f;
  // For example, -20 dB gives 0.1 and +20 dB gives 10.
  return std::pow(10.0f, std::min(db, kMaxDecibels) / 20.0f);
}
float LinearToDecibels(float gain) {
  // Catches zero and negative gains before the logarithm, which has no finite value for them.
  if (gain <= 0.0f) return kMinDecibels;
  return std::clamp(20.0f * std::log10(gain), kMinDecibels, kMaxDecibels);
}
}  // namespace audio

AudioMixer::AudioMixer(Token, std::string name) : Asset(std::move(name)) {
  // The master must be in slot 0 before RebuildOrder, which starts its walk there.
  m_Groups.push_back(std::make_unique<AudioMixerGroup>(this, nullptr, "Master"));
  RebuildOrder();
}

// Share calls shared_from_this, which works only on a mixer already held by a shared_ptr.
std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name) {
  return std::make_shared<AudioMixer>(Token{}, std::move(name));
}

AudioMixerGroupPtr AudioMixer::Share(AudioMixerGroup* group) {
  if (!group || group->m_Mixer != this) return nullptr;
  // Aliasing pointer: shares the mixer's ownership, points at the group.
  return AudioMixerGroupPtr(shared_from_this(), group);
}

AudioMixerGroupPtr AudioMixer::masterGroup() { return Share(m_Groups[0].get()); }

AudioMixerGroupPtr AudioMixer::AddGroup(std::string name, AudioMixerGroup* parent) {
  if (!parent) parent = m_Groups[0].get();
  if (parent->m_Mixer != this) {
    Debug::LogError("AudioMixer.AddGroup: the parent group belongs to another mixer.", this);
    return nullptr;
  }
  // Groups are held by unique_ptr, so growing the vector does not move them and raw pointers to
  // them stay valid.
  m_Groups.push_back(std::make_unique<AudioMixerGroup>(this, parent, std::move(name)));
  AudioMixerGroup* g = m_Groups.back().get();
  parent->m_Children.push_back(g);
  RebuildOrder();
  ++m_Version;
  return Share(g);
}

void AudioMixer::Collect(AudioMixerGroup* g) {
  m_Order.push_back(g);
  for (AudioMixerGroup* c : g->m_Children) Collect(c);
}

void AudioMixer::RebuildOrder() {
  m_Order.clear();
  Collect(m_Groups[0].get());
}

std::vector<AudioMixerGroupPtr> AudioMixer::FindMatchingGroups(std::string_view subPath) {
  std::vector<AudioMixerGroupPtr> out;
  for (AudioMixerGroup* g : m_Order)
    if (g->path().find(subPath) != std::string::npos) out.push_back(Share(g));
  return out;
}

// All paths are tried before any name, so an exact path wins over an earlier group with that name.
// Among equal names the first in tree order is returned.
AudioMixerGroupPtr AudioMixer::FindGroup(std::string_view pathOrName) {
  for (AudioMixerGroup* g : m_Order)
    if (g->path() == pathOrName) return Share(g);
  for (AudioMixerGroup* g : m_Order)
    if (g->name() == pathOrName) return Share(g);
  return nullptr;
}

// ---- exposed parameters ----

const AudioMixer::Param* AudioMixer::FindParam(std::string_view name) const {
  for (const Param& p : m_Params)
    if (p.name == name) return &p;
  return nullptr;
}

AudioMixer::Param* AudioMixer::FindParam(std::string_view name) {
  for (Param& p : m_Params)
    if (p.name == name) return &p;
  return nullptr;
}

bool AudioMixer::ExposeParameter(std::string name, AudioMixerGroup* group, float initialDb) {
  if (name.empty() || (group && group->m_Mixer != this)) {
    Debug::LogError("AudioMixer.ExposeParameter: needs a name and a group of this mixer.", this);
    return false;
  }
  Param* p = FindParam(name);
  if (!p) {
    // Growing m_Params can move its elements, so a Param pointer must not be kept across this
    // call.
    p = &m_Params.emplace_back();
    p->name = std::move(name);
  }
  p->group = group;
  const float v = std::clamp(initialDb, audio::kMinDecibels, audio::kMaxDecibels);
  p->value = v;
  // With a group, its current level is remembered and initialDb does not change it: a group at -10
  // dB exposed with 0 stays at -10, and ClearFloat returns it there.
  p->authored = group ? group->volumeDb() : v;
  return true;
}

bool AudioMixer::SetFloat(std::string_view name, float valueDb) {
  Param* p = FindParam(name);
  // NaN is refused here because clamp would let it through.
  if (!p || std::isnan(valueDb)) return false;
  const float v = std::clamp(valueDb, audio::kMinDecibels, audio::kMaxDecibels);
  if (p->group) {
    // The group raises m_Version itself; only a free value needs that done below.
    p->group->setVolumeDb(v);
  } else if (p->value != v) {
    p->value = v;
    ++m_Version;
  }
  return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& valueDb) const {
  const Param* p = FindParam(name);
  if (!p) return false;
  valueDb = p->group ? p->group->volumeDb() : p->value;
  return true;
}

bool AudioMixer::ClearFloat(std::string_view name) {
  Param* p = FindParam(name);
  if (!p) return false;
  return SetFloat(name, p->authored);
}

}  // namespace engine
