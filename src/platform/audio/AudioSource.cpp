#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Debug.h"
#include "platform/audio/detail/AudioSystem.h"

namespace engine {

VoiceParams AudioSource::CurrentParams(AudioSystem& sys) const {
  VoiceParams p;
  // NaN is tested first because std::clamp lets it through. It would also make FlushParams resend
  // every frame, since NaN never equals itself.
  p.volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  p.pitch = std::isnan(pitch) ? 1.0f : std::clamp(pitch, 0.0f, 3.0f);
  p.pan = std::isnan(panStereo) ? 0.0f : std::clamp(panStereo, -1.0f, 1.0f);
  // For a group seen for the first time this takes a slot and queues its gain, so the gain is in
  // the ring ahead of the command that carries these params.
  p.group = sys.GroupSlot(outputAudioMixerGroup);
  p.loop = loop;
  p.mute = mute;
  p.ignoreListenerPause = ignoreListenerPause;
  return p;
}

void AudioSource::FlushParams(AudioSystem& sys) {
  if (m_Run->voice < 0) return;
  const VoiceParams p = CurrentParams(sys);
  if (p == m_Run->sentParams) return;
  AudioCommand c;
  c.type = AudioCommand::Type::Params;
  c.voice = static_cast<int16_t>(m_Run->voice);
  c.params = p;
  // Recorded only when queued, so a dropped update still differs at the next flush and is tried
  // again.
  if (sys.Send(c)) m_Run->sentParams = p;
}

// ---- state as the game sees it ----

VoiceState AudioSource::state() const {
  if (m_Run->voice < 0) return VoiceState::Idle;
  const AudioSystem* sys = AudioSystem::Find();
  if (!sys) return VoiceState::Idle;
  // The acquire load of the generation pairs with the release store in the mixer's Publish, which
  // writes it last. Once our generation is seen, the state read after it is at least as new as
  // that command.
  const VoiceStatus& st = sys->mixerEngine().status(m_Run->voice);
  // The mixer has applied our last command: its report is the truth. Otherwise the command
  // is still on its way and the state it asks for stands.
  if (st.generation.load(std::memory_order_acquire) == m_Run->generation)
    return static_cast<VoiceState>(st.state.load(std::memory_order_relaxed));
  return m_Run->expected;
}

bool AudioSource::isPlaying() const {
  const VoiceState s = state();
  return s == VoiceState::Playing || s == VoiceState::Delayed;
}

float AudioSource::time() const {
  if (m_Run->voice < 0) return m_Run->startTime;
  AudioSystem* sys = AudioSystem::Find();
  if (!sys) return m_Run->startTime;
  const VoiceStatus& st = sys->mixerEngine().status(m_Run->voice);
  if (st.generation.load(std::memory_order_acquire) != m_Run->generation) {
    // With a Stop still in flight, setTime() already writes startTime, so that is the value to
    // report, not expectedTime.
    return m_Run->expected == VoiceState::Idle ? m_Run->startTime : m_Run->expectedTime;
  }
  if (static_cast<VoiceState>(st.state.load(std::memory_order_relaxed)) == VoiceState::Idle)
    return m_Run->startTime;
  // Position counts clip frames: 22050 at 44100 Hz is 0.5 s. The rate is the one noted at start,
  // because `clip` may have been reassigned since.
  return static_cast<float>(st.position.load(std::memory_order_relaxed) / m_Run->playFrequency);
}

// ---- commands ----

void AudioSource::Begin(float delaySeconds) {
  if (!clip) return;
  if (!isActiveAndEnabled()) {
    Debug::LogWarning("Can not play a disabled audio source", this);
    return;
  }
  AudioSystem& sys = AudioSystem::Get();
  // False marks a main voice, which Reclaim leaves alone when it goes idle, so later plays reuse
  // it.
  if (m_Run->voice < 0) m_Run->voice = sys.AcquireVoice(false);
  if (m_Run->voice < 0) return;
  AudioCommand c;
  c.type = AudioCommand::Type::Play;
  c.voice = static_cast<int16_t>(m_Run->voice);
  c.generation = sys.NextGeneration(m_Run->voice);
  c.samples = clip->data().data();
  c.frames = clip->samples();
  c.channels = static_cast<int16_t>(clip->channels());
  c.frequency = clip->frequency();
  const float start = std::clamp(m_Run->startTime, 0.0f, clip->length());
  c.position = static_cast<double>(start) * clip->frequency();
  c.delaySeconds = std::max(0.0f, std::isnan(delaySeconds) ? 0.0f : delaySeconds);
  c.params = CurrentParams(sys);
  // The command carries only a raw sample pointer, so the slot must hold the clip. The clip it
  // replaces is kept until the mixer reports this generation.
  sys.HoldClip(m_Run->voice, clip, c.generation);
  // On failure nothing is recorded: queries go on describing the earlier playback, and startTime
  // is kept for the next attempt.
  if (!sys.Send(c)) return;
  m_Run->sentParams = c.params;
  m_Run->generation = c.generation;
  // Follows the choice Apply makes for the same command, so an empty clip is idle at once and is
  // not reported as playing until the mixer catches up.
  m_Run->expected = clip->samples() == 0 ? VoiceState::Idle
               : c.delaySeconds > 0  ? VoiceState::Delayed
                                     : VoiceState::Playing;
  m_Run->expectedTime = start;
  // A start position set while stopped serves one start; the next begins at 0.
  m_Run->startTime = 0;
  m_Run->playFrequency = clip->frequency();
  m_Run->playFrames = clip->samples();
}

void AudioSource::Play() {
  if (state() == VoiceState::Paused) {
    UnPause();
    return;
  }
  Begin(0.0f);
}

// Skips the paused check in Play(), so a paused source restarts here instead of resuming.
void AudioSource::PlayDelayed(float delaySeconds) { Begin(delaySeconds); }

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
  if (m_Run->voice < 0) m_Run->voice = sys.AcquireVoice(false);
  if (m_Run->voice < 0) return;
  const int v = sys.AcquireVoice(true);
  if (v < 0) return;
  FlushParams(sys);  // the owner's shaping applies to the one-shot from its first sample
  AudioCommand c;
  c.type = AudioCommand::Type::OneShot;
  c.voice = static_cast<int16_t>(v);
  c.owner = static_cast<int16_t>(m_Run->voice);
  // The number belongs to slot v and m_Run is left untouched, which is why isPlaying() and time()
  // do not see one-shots.
  c.generation = sys.NextGeneration(v);
  c.samples = oneShot->data().data();
  c.frames = oneShot->samples();
  c.channels = static_cast<int16_t>(oneShot->channels());
  c.frequency = oneShot->frequency();
  // There is no upper limit: a scale of 2 doubles the level, and only the final mix is clipped.
  c.value = std::isnan(volumeScale) ? 0.0f : std::max(0.0f, volumeScale);
  c.params = CurrentParams(sys);
  sys.HoldClip(v, oneShot, c.generation);
  sys.Send(c);
}

void AudioSource::Stop() {
  if (m_Run->voice < 0) {
    m_Run->startTime = 0;
    return;
  }
  AudioSystem& sys = AudioSystem::Get();
  AudioCommand c;
  c.type = AudioCommand::Type::Stop;
  c.voice = static_cast<int16_t>(m_Run->voice);
  c.generation = sys.NextGeneration(m_Run->voice);
  if (!sys.Send(c)) return;
  m_Run->generation = c.generation;
  m_Run->expected = VoiceState::Idle;
  m_Run->expectedTime = 0;
  m_Run->startTime = 0;
}

void AudioSource::Pause() {
  if (isPlaying()) SendPause(true);
}

void AudioSource::UnPause() {
  if (state() == VoiceState::Paused) SendPause(false);
}

void AudioSource::SendPause(bool paused) {
  // Must be read before m_Run->generation changes. After that, time() would answer from
  // expectedTime, which still holds the previous command's position.
  const float now = time();
  AudioSystem& sys = AudioSystem::Get();
  AudioCommand c;
  c.type = AudioCommand::Type::Pause;
  c.flag = paused;
  c.voice = static_cast<int16_t>(m_Run->voice);
  c.generation = sys.NextGeneration(m_Run->voice);
  if (!sys.Send(c)) return;
  m_Run->generation = c.generation;
  // A voice paused during its delay resumes as Delayed in the mixer; isPlaying() treats both
  // states alike.
  m_Run->expected = paused ? VoiceState::Paused : VoiceState::Playing;
  m_Run->expectedTime = now;
}

void AudioSource::setTime(float seconds) {
  const float len = clip ? clip->length() : 0.0f;
  const float t = std::isnan(seconds) ? 0.0f : std::clamp(seconds, 0.0f, len);
  const VoiceState s = state();
  if (s == VoiceState::Idle) {
    m_Run->startTime = t;
    return;
  }
  AudioSystem& sys = AudioSystem::Get();
  AudioCommand c;
  c.type = AudioCommand::Type::Seek;
  c.voice = static_cast<int16_t>(m_Run->voice);
  c.generation = sys.NextGeneration(m_Run->voice);
  // Uses the rate of the clip the voice was started with: 1.5 s at 44100 Hz seeks to frame 66150.
  c.position = static_cast<double>(t) * m_Run->playFrequency;
  if (!sys.Send(c)) return;
  m_Run->generation = c.generation;
  // A seek does not change the state, so the one read before sending stands.
  m_Run->expected = s;
  m_Run->expectedTime = t;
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
  if (m_Run->voice >= 0) sys->ReleaseVoice(m_Run->voice);
  // The released slot can go to another source at once, so the index must be forgotten here.
  m_Run->voice = -1;
  m_Run->expected = VoiceState::Idle;
  m_Run->startTime = 0;
}

}  // namespace engine
