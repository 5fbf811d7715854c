#pragma once
// A bus of an AudioMixer: sources routed to it, and its child groups, are scaled by its
// volume (in decibels) and then by every ancestor's. The mixer owns its groups; an
// AudioMixerGroupPtr keeps the whole mixer alive, so a source's output group never dangles.
// Frame thread only.

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioMixer;

class AudioMixerGroup {
 public:
  AudioMixerGroup(AudioMixer* mixer, AudioMixerGroup* parent, std::string name);
  AudioMixerGroup(const AudioMixerGroup&) = delete;
  AudioMixerGroup& operator=(const AudioMixerGroup&) = delete;

  const std::string& name() const { return m_Name; }
  // Names from the root down, joined by '/': "Master/Music".
  const std::string& path() const { return m_Path; }
  // Null for the mixer's root group.
  AudioMixerGroup* parent() const { return m_Parent; }
  const std::vector<AudioMixerGroup*>& children() const { return m_Children; }
  // Never null: groups live exactly as long as their mixer.
  AudioMixer* audioMixer() const { return m_Mixer; }

  // Own level in decibels, clamped to [-80, 20]; -80 is silence.
  float volumeDb() const { return m_VolumeDb; }
  void setVolumeDb(float db);
  // Linear gain of this group alone and of the chain up to the root (product of the levels).
  float gain() const;
  float effectiveGain() const;

 private:
  friend class AudioMixer;
  AudioMixer* m_Mixer;
  AudioMixerGroup* m_Parent;
  std::string m_Name;
  std::string m_Path;
  std::vector<AudioMixerGroup*> m_Children;
  float m_VolumeDb = 0.0f;
};

using AudioMixerGroupPtr = std::shared_ptr<AudioMixerGroup>;

}  // namespace engine
