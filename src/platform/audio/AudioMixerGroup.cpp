#include "platform/audio/AudioMixerGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioMixer.h"

namespace engine {

AudioMixerGroup::AudioMixerGroup(AudioMixer* mixer, AudioMixerGroup* parent, std::string name)
    : m_Mixer(mixer), m_Parent(parent), m_Name(std::move(name)) {
  m_Path = parent ? parent->m_Path + "/" + m_Name : m_Name;
}

void AudioMixerGroup::setVolumeDb(float db) {
  if (std::isnan(db)) return;
  const float v = std::clamp(db, audio::kMinDecibels, audio::kMaxDecibels);
  // An unchanged level leaves the mixer's version alone, so no needless resend is triggered.
  if (v == m_VolumeDb) return;
  m_VolumeDb = v;
  ++m_Mixer->m_Version;
}

float AudioMixerGroup::gain() const { return audio::DecibelsToLinear(m_VolumeDb); }

float AudioMixerGroup::effectiveGain() const {
  float g = 1.0f;
  // A group at -20 dB under a master at -20 dB gives 0.1 * 0.1 = 0.01. One silent ancestor makes
  // the product 0.
  for (const AudioMixerGroup* p = this; p; p = p->m_Parent) g *= p->gain();
  return g;
}

}  // namespace engine
