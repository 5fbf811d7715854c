/*
 * Keeps the frame thread's books for the mixer: which voices are taken, which clips must stay
 * alive, which group has which gain slot and which values were last sent. During a frame, sources
 * acquire voices and queue commands. EndFrame then has Flush add what changed and publish it all,
 * does the mixing itself when no device is attached, and lets Reclaim take back what the mixer has
 * finished with. Generation numbers tie clips and one-shot slots to one particular use of a voice,
 * because indices are reused.
 */
#include "platform/audio/detail/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Debug.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

namespace engine {

AudioSystem::AudioSystem() {
  // Voice 0 last, so the first acquired is 0 (easier to read in a debugger).
  for (int i = audio::kMaxVoices - 1; i >= 0; --i) m_Free[static_cast<size_t>(m_FreeCount++)] = static_cast<int16_t>(i);
  m_Retired.reserve(256);
  m_Sources.reserve(64);
  m_SentGroupGain.fill(1.0f);
}

AudioSystem::~AudioSystem() = default;

AudioSystem& AudioSystem::Get() { return Engine::current().System<AudioSystem>(); }

// Unlike Get(), this may be called when no engine is current, as during teardown; callers must
// handle null.
AudioSystem* AudioSystem::Find() {
  Engine* e = Engine::currentOrNull();
  return e ? e->FindSystem<AudioSystem>() : nullptr;
}

// ---- device boundary ----

void AudioSystem::AttachDevice(int sampleRate) {
  m_Mixer.setSampleRate(sampleRate);
  // From here EndFrame no longer calls Mix, leaving the device callback as its only caller.
  m_Device = true;
}

void AudioSystem::DetachDevice() {
  m_Device = false;
  m_FrameCarry = 0;
}

// ---- voices ----

int AudioSystem::AcquireVoice(bool oneShot) {
  if (m_FreeCount == 0) {
    Reclaim();  // one-shots may have ended since the end of the last frame
    if (m_FreeCount == 0) {
      if (!m_VoicesFullLogged)
        Debug::LogWarning("Audio: all " + std::to_string(audio::kMaxVoices) +
                          " voices are busy; the sound is dropped.");
      // Limits the warning to one per frame; EndFrame clears the flag.
      m_VoicesFullLogged = true;
      return -1;
    }
  }
  const int v = m_Free[static_cast<size_t>(--m_FreeCount)];
  Slot& s = m_Slots[static_cast<size_t>(v)];
  s.used = true;
  s.oneShot = oneShot;
  return v;
}

void AudioSystem::FreeSlot(int voice) {
  Slot& s = m_Slots[static_cast<size_t>(voice)];
  // Makes a second free harmless. Otherwise the index would be on the free stack twice and two
  // sounds would be given the same voice.
  if (!s.used) return;
  s.used = false;
  s.oneShot = false;
  m_Free[static_cast<size_t>(m_FreeCount++)] = static_cast<int16_t>(voice);
}

void AudioSystem::HoldClip(int voice, const AudioClipPtr& clip, uint32_t gen) {
  Slot& s = m_Slots[static_cast<size_t>(voice)];
  // The mixer may read the old samples until it has applied command `gen`, so the old clip is
  // parked under that number. Replaying the same clip parks nothing.
  if (s.clip && s.clip != clip) m_Retired.push_back({voice, gen, std::move(s.clip)});
  s.clip = clip;
}

void AudioSystem::ReleaseVoice(int voice) {
  if (voice < 0 || voice >= audio::kMaxVoices) return;
  AudioCommand c;
  c.type = AudioCommand::Type::Release;
  c.voice = static_cast<int16_t>(voice);
  c.generation = NextGeneration(voice);
  Send(c);
  Slot& s = m_Slots[static_cast<size_t>(voice)];
  if (s.clip) m_Retired.push_back({voice, c.generation, std::move(s.clip)});
  s.clip.reset();
  // The slot is free before the mixer has seen the Release. The ring keeps order, so a later Play
  // on this voice is applied after it. The owner's one-shots are stopped by the same command, and
  // their slots come back through Reclaim.
  FreeSlot(voice);
}

bool AudioSystem::Send(const AudioCommand& c) {
  if (m_Mixer.Push(c)) return true;
  if (!m_QueueFullLogged)
    Debug::LogError("Audio: the command ring is full (the audio device is not mixing); a sound "
                    "command was dropped.");
  m_QueueFullLogged = true;
  return false;
}

void AudioSystem::Register(AudioSource* s) {
  // A source listed twice would be flushed twice, and Unregister would leave one pointer behind.
  if (std::find(m_Sources.begin(), m_Sources.end(), s) == m_Sources.end()) m_Sources.push_back(s);
}

void AudioSystem::Unregister(AudioSource* s) {
  auto it = std::find(m_Sources.begin(), m_Sources.end(), s);
  if (it == m_Sources.end()) return;
  *it = m_Sources.back();
  // The last entry has filled the gap, so removal changes the order of the list; nothing here
  // depends on that order.
  m_Sources.pop_back();
}

// ---- output groups ----

int AudioSystem::GroupSlot(const AudioMixerGroupPtr& group) {
  if (!group) return audio::kNoGroup;
  for (int i = 0; i < m_GroupCount; ++i)
    if (m_Groups[static_cast<size_t>(i)] == group) return i;
  if (m_GroupCount == audio::kMaxGroups) {
    if (m_GroupsFullLogged) return audio::kNoGroup;
    m_GroupsFullLogged = true;
    Debug::LogWarning("Audio: more than " + std::to_string(audio::kMaxGroups) +
                      " mixer groups in use; " + group->path() + " plays ungrouped.");
    return audio::kNoGroup;
  }
  // Slots are handed out in sequence and not taken back here, so an index already sent in
  // VoiceParams keeps its meaning.
  const int slot = m_GroupCount++;
  m_Groups[static_cast<size_t>(slot)] = group;
  // Sent at the next Flush; until then the mixer's default gain of 1 applies, so send now
  // to have the level right on the first mixed sample.
  AudioCommand c;
  c.type = AudioCommand::Type::GroupGain;
  c.voice = static_cast<int16_t>(slot);
  c.value = group->effectiveGain();
  m_SentGroupGain[static_cast<size_t>(slot)] = c.value;
  Send(c);
  return slot;
}

// ---- capture ----

void AudioSystem::StartCapture(float expectedSeconds) {
  m_Captured.clear();
  const double seconds = std::clamp(static_cast<double>(expectedSeconds), 0.0, 3600.0);
  // Two floats per frame: 2 s at 48000 Hz reserves 192000. This is only a hint, as EndFrame grows
  // the buffer when a capture runs longer.
  m_Captured.reserve(static_cast<size_t>(seconds * m_Mixer.sampleRate()) * 2);
  m_Capturing = true;
}

// ---- frame ----

void AudioSystem::Flush() {
  for (int i = 0; i < m_GroupCount; ++i) {
    const float g = m_Groups[static_cast<size_t>(i)]->effectiveGain();
    if (g == m_SentGroupGain[static_cast<size_t>(i)]) continue;
    AudioCommand c;
    c.type = AudioCommand::Type::GroupGain;
    c.voice = static_cast<int16_t>(i);
    c.value = g;
    // The sent value changes only on success, so a gain dropped by a full ring is sent again next
    // frame. The pause and volume below work the same way.
    if (Send(c)) m_SentGroupGain[static_cast<size_t>(i)] = g;
  }
  // This can meet a new group after the gain loop has run; GroupSlot queues that group's gain
  // itself.
  for (size_t i = 0; i < m_Sources.size(); ++i) m_Sources[i]->FlushParams(*this);
  if (m_Pause != m_SentPause) {
    AudioCommand c;
    c.type = AudioCommand::Type::GlobalPause;
    c.flag = m_Pause;
    if (Send(c)) m_SentPause = m_Pause;
  }
  if (m_Volume != m_SentVolume) {
    AudioCommand c;
    c.type = AudioCommand::Type::ListenerVolume;
    c.value = m_Volume;
    if (Send(c)) m_SentVolume = m_Volume;
  }
  // Comes last, so that everything queued during the frame is handed over together.
  m_Mixer.Publish();
}

void AudioSystem::Reclaim() {
  auto reached = [this](int voice, uint32_t gen) {
    const uint32_t seen = m_Mixer.status(voice).generation.load(std::memory_order_acquire);
    // The signed difference survives wraparound: seen 3 against gen 4294967294 gives 5, so it is
    // reached, while seen 4 against gen 5 gives -1. Later generations count too, because the mixer
    // may apply several commands between two looks.
    return static_cast<int32_t>(seen - gen) >= 0;
  };
  for (size_t i = 0; i < m_Retired.size();) {
    if (reached(m_Retired[i].voice, m_Retired[i].generation)) {
      // The last entry moves into the gap and i stays put, so that the moved entry is tested as
      // well.
      m_Retired[i] = std::move(m_Retired.back());
      m_Retired.pop_back();
    } else {
      ++i;
    }
  }
  for (int v = 0; v < audio::kMaxVoices; ++v) {
    Slot& s = m_Slots[static_cast<size_t>(v)];
    // An idle main voice still belongs to its source until ReleaseVoice.
    if (!s.used || !s.oneShot) continue;
    const VoiceStatus& st = m_Mixer.status(v);
    // Until the start command is acknowledged, the status describes the voice's previous use; its
    // Idle would free a slot that was only just taken.
    if (st.generation.load(std::memory_order_acquire) != s.generation) continue;
    if (st.state.load(std::memory_order_relaxed) != static_cast<uint8_t>(VoiceState::Idle)) continue;
    // Needs no parking: the voice is reported idle, so the mixer no longer reads these samples.
    s.clip.reset();
    FreeSlot(v);
  }
}

void AudioSystem::EndFrame(float unscaledDt) {
  Flush();
  if (!m_Device) {
    // Headless: the frame's real time passes for the voices, without output.
    m_FrameCarry += static_cast<double>(std::max(0.0f, unscaledDt)) * m_Mixer.sampleRate();
    const int frames = static_cast<int>(std::floor(m_FrameCarry));
    // The fraction carries over so that no time is lost. At 48000 Hz, two frames of 0.0101 s make
    // 484.8 each: the first mixes 484 and keeps 0.8, the second mixes 485 and keeps 0.6.
    m_FrameCarry -= frames;
    if (m_Capturing && frames > 0) {
      const size_t at = m_Captured.size();
      m_Captured.resize(at + static_cast<size_t>(frames) * 2);
      m_Mixer.Mix(m_Captured.data() + at, frames);
    } else {
      // Called even for 0 frames, because Mix also applies the commands and publishes the status.
      m_Mixer.Mix(nullptr, frames);
    }
  }
  // Runs after the headless mix, so one-shots that ended in this frame free their slots at once.
  Reclaim();
  m_QueueFullLogged = false;
  m_VoicesFullLogged = false;
}

}  // namespace engine
