#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Debug.h"
#include "platform/audio/AudioSystem.h"

namespace engine {

AudioSource::AudioSource(const AudioSource& o)
    : Behaviour(o),
      clip(o.clip),
      volume(o.volume),
      pitch(o.pitch),
      panStereo(o.panStereo),
      loop(o.loop),
      mute(o.mute),
      playOnAwake(o.playOnAwake),
      ignoreListenerPause(o.ignoreListenerPause),
      outputAudioMixerGroup(o.outputAudioMixerGroup) {}

VoiceParams AudioSource::CurrentParams(AudioSystem& sys) const {
  VoiceParams p;
  p.volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  p.pitch = std::isnan(pitch) ? 1.0f : std::clamp(pitch, 0.0f, 3.0f);
  p.pan = std::isnan(panStereo) ? 0.0f : std::clamp(panStereo, -1.0f, 1.0f);
  p.group = sys.GroupSlot(outputAudioMixerGroup);
  p.loop = loop;
  p.mute = mute;
  p.ignoreListenerPause = ignoreListenerPause;
  return p;
}

void AudioSource::FlushParams(AudioSystem& sys) {
  if (m_Voice < 0) return;
  const VoiceParams p = CurrentParams(sys);
  if (p == m_SentParams) return;
  AudioCommand c;
  c.type = AudioCommand::Type::Params;
  c.voice = static_cast<int16_t>(m_Voice);
  c.params = p;
  if (sys.Send(c)) m_SentParams = p;
}

// ---- state as the game sees it ----

VoiceState AudioSource::state() const {
  if (m_Voice < 0) return VoiceState::Idle;
  const AudioSystem* sys = AudioSystem::Find();
  if (!sys) return VoiceState::Idle;
  const VoiceStatus& st = sys->mixerEngine().status(m_Voice);
  // The mixer has applied our last command: its report is the truth. Otherwise the command
  // is still on its way and the state it asks for stands.
  if (st.generation.load(std::memory_order_acquire) == m_Generation)
    return static_cast<VoiceState>(st.state.load(std::memory_order_relaxed));
  return m_Expected;
}

bool AudioSource::isPlaying() const {
  const VoiceState s = state();
  return s == VoiceState::Playing || s == VoiceState::Delayed;
}

float AudioSource::time() const {
  if (m_Voice < 0) return m_StartTime;
  AudioSystem* sys = AudioSystem::Find();
  if (!sys) return m_StartTime;
  const VoiceStatus& st = sys->mixerEngine().status(m_Voice);
  if (st.generation.load(std::memory_order_acquire) != m_Generation) {
    return m_Expected == VoiceState::Idle ? m_StartTime : m_ExpectedTime;
  }
  if (static_cast<VoiceState>(st.state.load(std::memory_order_relaxed)) == VoiceState::Idle)
    return m_StartTime;
  return static_cast<float>(st.position.load(std::memory_order_relaxed) / m_PlayFrequency);
}

int AudioSource::timeSamples() const {
  return static_cast<int>(std::lround(time() * static_cast<float>(m_PlayFrequency)));
}

// ---- commands ----

void AudioSource::Start(float delaySeconds) {
  if (!clip) return;
  if (!isActiveAndEnabled()) {
    Debug::LogWarning("Can not play a disabled audio source", this);
    return;
  }
  AudioSystem& sys = AudioSystem::Get();
  if (m_Voice < 0) m_Voice = sys.AcquireVoice(false);
  if (m_Voice < 0) return;
  AudioCommand c;
  c.type = AudioCommand::Type::Play;
  c.voice = static_cast<int16_t>(m_Voice);
  c.generation = sys.NextGeneration(m_Voice);
  c.samples = clip->data().data();
  c.frames = clip->samples();
  c.channels = static_cast<int16_t>(clip->channels());
  c.frequency = clip->frequency();
  const float start = std::clamp(m_StartTime, 0.0f, clip->length());
  c.position = static_cast<double>(start) * clip->frequency();
  c.delaySeconds = std::max(0.0f, std::isnan(delaySeconds) ? 0.0f : delaySeconds);
  c.params = CurrentParams(sys);
  sys.HoldClip(m_Voice, clip, c.generation);
  if (!sys.Send(c)) return;
  m_SentParams = c.params;
  m_Generation = c.generation;
  m_Expected = clip->samples() == 0 ? VoiceState::Idle
               : c.delaySeconds > 0  ? VoiceState::Delayed
                                     : VoiceState::Playing;
  m_ExpectedTime = start;
  m_StartTime = 0;
  m_PlayFrequency = clip->frequency();
  m_PlayFrames = clip->samples();
}

void AudioSource::Play() {
  if (state() == VoiceState::Paused) {
    UnPause();
    return;
  }
  Start(0.0f);
}

void AudioSource::PlayDelayed(float delaySeconds) { Start(delaySeconds); }

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
  if (!oneShot) {
    Debug::LogError("PlayOneShot was called with a null AudioClip.", this);
    return;
  }
  if (!isActiveAndEnabled()) {
    Debug::LogWarning("Can not play a disabled audio source", this);
    return;
  }
  AudioSystem& sys = AudioSystem::Get();
  // The one-shot belongs to the main voice, so Stop/Pause/volume reach it.
  if (m_Voice < 0) m_Voice = sys.AcquireVoice(false);
  if (m_Voice < 0) return;
  const int v = sys.AcquireVoice(true);
  if (v < 0) return;
  FlushParams(sys);  // the owner's shaping applies to the one-shot from its first sample
  AudioCommand c;
  c.type = AudioCommand::Type::OneShot;
  c.voice = static_cast<int16_t>(v);
  c.owner = static_cast<int16_t>(m_Voice);
  c.generation = sys.NextGeneration(v);
  c.samples = oneShot->data().data();
  c.frames = oneShot->samples();
  c.channels = static_cast<int16_t>(oneShot->channels());
  c.frequency = oneShot->frequency();
  c.value = std::isnan(volumeScale) ? 0.0f : std::max(0.0f, volumeScale);
  c.params = CurrentParams(sys);
  sys.HoldClip(v, oneShot, c.generation);
  sys.Send(c);
}

void AudioSource::Stop() {
  if (m_Voice < 0) {
    m_StartTime = 0;
    return;
  }
  AudioSystem& sys = AudioSystem::Get();
  AudioCommand c;
  c.type = AudioCommand::Type::Stop;
  c.voice = static_cast<int16_t>(m_Voice);
  c.generation = sys.NextGeneration(m_Voice);
  if (!sys.Send(c)) return;
  m_Generation = c.generation;
  m_Expected = VoiceState::Idle;
  m_ExpectedTime = 0;
  m_StartTime = 0;
}

void AudioSource::Pause() {
  if (isPlaying()) SendPause(true);
}

void AudioSource::UnPause() {
  if (state() == VoiceState::Paused) SendPause(false);
}

void AudioSource::SendPause(bool paused) {
  const float now = time();
  AudioSystem& sys = AudioSystem::Get();
  AudioCommand c;
  c.type = AudioCommand::Type::Pause;
  c.flag = paused;
  c.voice = static_cast<int16_t>(m_Voice);
  c.generation = sys.NextGeneration(m_Voice);
  if (!sys.Send(c)) return;
  m_Generation = c.generation;
  m_Expected = paused ? VoiceState::Paused : VoiceState::Playing;
  m_ExpectedTime = now;
}

void AudioSource::setTime(float seconds) {
  const float len = clip ? clip->length() : 0.0f;
  const float t = std::isnan(seconds) ? 0.0f : std::clamp(seconds, 0.0f, len);
  const VoiceState s = state();
  if (s == VoiceState::Idle) {
    m_StartTime = t;
    return;
  }
  AudioSystem& sys = AudioSystem::Get();
  AudioCommand c;
  c.type = AudioCommand::Type::Seek;
  c.voice = static_cast<int16_t>(m_Voice);
  c.generation = sys.NextGeneration(m_Voice);
  c.position = static_cast<double>(t) * m_PlayFrequency;
  if (!sys.Send(c)) return;
  m_Generation = c.generation;
  m_Expected = s;
  m_ExpectedTime = t;
}

// ---- moments ----

void AudioSource::OnEnable() {
  AudioSystem::Get().Register(this);
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  AudioSystem* sys = AudioSystem::Find();
  if (!sys) return;
  sys->Unregister(this);
  if (m_Voice >= 0) sys->ReleaseVoice(m_Voice);
  m_Voice = -1;
  m_Expected = VoiceState::Idle;
  m_StartTime = 0;
}

}  // namespace engine
