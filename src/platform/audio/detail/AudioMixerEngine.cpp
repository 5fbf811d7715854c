/*
 * Runs the voices on the mixing thread. Mix drains the published commands through Apply, lets
 * MixVoice add each running voice to the output block, clips the sum and then publishes a status
 * record for every voice. Commands therefore take effect at block boundaries, never in the middle
 * of one. A voice that reaches its end goes idle by itself in MixVoice, and the frame side learns
 * of it from the status record. Since publishing comes last, a generation seen there arrives with
 * the state and position that followed that command.
 */
#include "platform/audio/detail/AudioMixerEngine.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioMixerEngine::AudioMixerEngine(int sampleRate) : m_SampleRate(std::max(1000, sampleRate)) {
  // The array starts out zeroed, which would silence every grouped voice until its gain arrived.
  m_GroupGain.fill(1.0f);
}

// The minimum keeps the rate usable as a divisor. Delays already converted to output frames are
// not rescaled.
void AudioMixerEngine::setSampleRate(int rate) { m_SampleRate = std::max(1000, rate); }

int AudioMixerEngine::activeVoiceCount() const {
  int n = 0;
  for (const Voice& v : m_Voices) n += v.state != VoiceState::Idle ? 1 : 0;
  return n;
}

// ---- commands ----

void AudioMixerEngine::ForOwned(int voice, void (*f)(Voice&, const AudioCommand&),
                                const AudioCommand& c) {
  // The voice itself gets f even when idle. Among its one-shots, finished ones are skipped, since
  // their owner field still names this voice.
  f(m_Voices[static_cast<size_t>(voice)], c);
  for (Voice& v : m_Voices)
    if (v.owner == voice && v.state != VoiceState::Idle) f(v, c);
}

void AudioMixerEngine::Apply(const AudioCommand& c) {
  using T = AudioCommand::Type;
  // GroupGain uses `voice` as a group slot and the other two ignore it, so the voice range check
  // does not apply to them.
  const bool voiceCommand = c.type != T::GroupGain && c.type != T::GlobalPause && c.type != T::ListenerVolume;
  if (voiceCommand && (c.voice < 0 || c.voice >= audio::kMaxVoices)) return;
  switch (c.type) {
    case T::Play:
    case T::OneShot: {
      Voice& v = m_Voices[static_cast<size_t>(c.voice)];
      v.samples = c.samples;
      v.frames = std::max(0, c.frames);
      v.channels = std::max<int16_t>(1, c.channels);
      v.frequency = std::max(1, c.frequency);
      v.position = std::clamp(c.position, 0.0, static_cast<double>(v.frames));
      // Converted once to output frames: 0.5 s at 48000 Hz is 24000.
      v.delayFrames = std::max(0.0, c.delaySeconds) * m_SampleRate;
      v.params = c.params;
      // A plain Play clears the owner, so a reused voice no longer follows the source it once
      // served as a one-shot.
      v.owner = c.type == T::OneShot ? c.owner : -1;
      v.scale = c.type == T::OneShot ? c.value : 1.0f;
      // A looping one-shot would never go idle, and Reclaim would never get its slot back.
      if (c.type == T::OneShot) v.params.loop = false;
      // Negative means no gain used yet: the first block starts at its target level instead of
      // ramping.
      v.lastGainL = v.lastGainR = -1.0f;
      v.state = (v.frames == 0 || !v.samples) ? VoiceState::Idle
                : v.delayFrames > 0            ? VoiceState::Delayed
                                               : VoiceState::Playing;
      v.generation = c.generation;
      break;
    }
    case T::Stop:
    case T::Release:
      ForOwned(c.voice, [](Voice& v, const AudioCommand&) {
        v.state = VoiceState::Idle;
        v.position = 0;
        v.delayFrames = 0;
      }, c);
      // Only the addressed voice acknowledges. Its one-shots keep their own generations, which
      // Reclaim compares for equality.
      m_Voices[static_cast<size_t>(c.voice)].generation = c.generation;
      break;
    case T::Pause:
      ForOwned(c.voice, [](Voice& v, const AudioCommand& cmd) {
        if (cmd.flag && (v.state == VoiceState::Playing || v.state == VoiceState::Delayed)) {
          // Remembers Delayed as well as Playing, so a voice paused while waiting resumes the rest
          // of its delay.
          v.resumeState = v.state;
          v.state = VoiceState::Paused;
        } else if (!cmd.flag && v.state == VoiceState::Paused) {
          v.state = v.resumeState;
        }
      }, c);
      m_Voices[static_cast<size_t>(c.voice)].generation = c.generation;
      break;
    case T::Seek: {
      Voice& v = m_Voices[static_cast<size_t>(c.voice)];
      v.position = std::clamp(c.position, 0.0, static_cast<double>(v.frames));
      // State and remaining delay are left alone: a paused voice stays paused and a delayed one
      // still waits.
      v.generation = c.generation;
      break;
    }
    case T::Params:
      m_Voices[static_cast<size_t>(c.voice)].params = c.params;
      for (Voice& v : m_Voices)
        if (v.owner == c.voice && v.state != VoiceState::Idle) {
          // The one-shot's own volume scale is a separate field and survives this copy.
          v.params = c.params;
          v.params.loop = false;
        }
      break;
    case T::GroupGain:
      if (c.voice >= 0 && c.voice < audio::kMaxGroups) m_GroupGain[static_cast<size_t>(c.voice)] = c.value;
      break;
    case T::GlobalPause:
      m_GlobalPause = c.flag;
      break;
    case T::ListenerVolume:
      // Kept from going negative because MixVoice reads a negative lastGainL as no gain used yet.
      m_ListenerVolume = std::max(0.0f, c.value);
      break;
  }
}

// ---- mixing ----

void AudioMixerEngine::MixVoice(Voice& v, float* out, int frames) {
  int i = 0;
  if (v.state == VoiceState::Delayed) {
    // Rounds up to whole output frames. With 100.5 left and blocks of 64, the first block uses 64
    // and leaves 36.5; the second waits 37 and starts the voice at index 37. The small tolerance
    // stops rounding error from costing an extra frame.
    const int wait = static_cast<int>(std::min<double>(frames, std::ceil(v.delayFrames - 1e-9)));
    v.delayFrames -= wait;
    i = wait;
    if (v.delayFrames > 1e-9) return;
    v.delayFrames = 0;
    v.state = VoiceState::Playing;
  }
  // If the delay ends exactly with the block, the voice is already Playing but its first sample
  // belongs to the next block. This also keeps n above zero for the ramp's division.
  if (v.state != VoiceState::Playing || i >= frames) return;
  const float pitch = std::clamp(v.params.pitch, 0.0f, 3.0f);
  if (pitch <= 0.0f) return;  // a frozen voice is silent and keeps its place
  // Clip frames per output frame: a 44100 Hz clip at pitch 1 into 48000 Hz advances 0.91875.
  const double step = static_cast<double>(pitch) * v.frequency / m_SampleRate;
  const double end = static_cast<double>(v.frames);
  const int n = frames - i;

  if (!out) {
    // Time passes without output: a level change takes effect without a ramp once samples
    // are mixed again (as it would have after this block).
    v.lastGainL = v.lastGainR = -1.0f;
    v.position += step * n;
    if (v.position >= end) {
      if (v.params.loop) {
        // One jump may span several loops: 3400 in a clip of 1000 frames becomes 400.
        v.position = std::fmod(v.position, end);
      } else {
        v.state = VoiceState::Idle;
        v.position = 0;
      }
    }
    return;
  }

  const int group = v.params.group;
  const float groupGain =
      group >= 0 && group < audio::kMaxGroups ? m_GroupGain[static_cast<size_t>(group)] : 1.0f;
  // Mute only sets the target to 0, so it fades over the block like a volume change and the
  // position keeps advancing.
  const float g = v.params.mute ? 0.0f : v.params.volume * v.scale * groupGain * m_ListenerVolume;
  const float pan = std::clamp(v.params.pan, -1.0f, 1.0f);
  // Panning only lowers the far side: pan 0.5 gives left 0.5 and right 1.0, and the centre leaves
  // both at full level.
  const float targetL = g * std::min(1.0f, 1.0f - pan), targetR = g * std::min(1.0f, 1.0f + pan);
  if (v.lastGainL < 0) {
    v.lastGainL = targetL;
    v.lastGainR = targetR;
  }
  float gl = v.lastGainL, gr = v.lastGainR;
  const float dl = (targetL - gl) / static_cast<float>(n), dr = (targetR - gr) / static_cast<float>(n);
  const int ch = v.channels;
  const float* s = v.samples;
  for (int k = 0; k < n; ++k) {
    const int32_t idx = static_cast<int32_t>(v.position);
    const float frac = static_cast<float>(v.position - idx);
    // At the last frame a loop blends towards frame 0 so that the seam is smooth; otherwise the
    // last sample is held.
    const int32_t next = idx + 1 < v.frames ? idx + 1 : (v.params.loop ? 0 : idx);
    const float* a = s + static_cast<ptrdiff_t>(idx) * ch;
    const float* b = s + static_cast<ptrdiff_t>(next) * ch;
    const float l = a[0] + (b[0] - a[0]) * frac;
    const float r = ch > 1 ? a[1] + (b[1] - a[1]) * frac : l;
    gl += dl;
    gr += dr;
    float* o = out + static_cast<ptrdiff_t>(i + k) * 2;
    o[0] += l * gl;
    o[1] += r * gr;
    v.position += step;
    if (v.position >= end) {
      if (v.params.loop) {
        v.position = std::fmod(v.position, end);
      } else {
        v.state = VoiceState::Idle;
        v.position = 0;
        break;
      }
    }
  }
  // Stores the exact targets, dropping the rounding error that the added steps build up.
  v.lastGainL = targetL;
  v.lastGainR = targetR;
}

void AudioMixerEngine::Publish(int voice) {
  const Voice& v = m_Voices[static_cast<size_t>(voice)];
  VoiceStatus& st = m_Status[static_cast<size_t>(voice)];
  st.position.store(v.position, std::memory_order_relaxed);
  st.state.store(static_cast<uint8_t>(v.state), std::memory_order_relaxed);
  // Must stay the last store: the release order makes the two relaxed stores above visible to a
  // reader that sees this generation.
  st.generation.store(v.generation, std::memory_order_release);
}

void AudioMixerEngine::Mix(float* out, int frames) {
  // Commands are applied even when frames is 0, so a very short headless frame still acknowledges
  // them.
  AudioCommand c;
  while (m_Queue.TryPop(c)) Apply(c);
  if (frames > 0) {
    if (out) std::fill(out, out + static_cast<ptrdiff_t>(frames) * 2, 0.0f);
    for (Voice& v : m_Voices) {
      if (v.state == VoiceState::Idle || v.state == VoiceState::Paused) continue;
      // Skipped voices keep their state, so a source frozen by the global pause still reports that
      // it is playing.
      if (m_GlobalPause && !v.params.ignoreListenerPause) continue;
      MixVoice(v, out, frames);
    }
    if (out)
      for (ptrdiff_t k = 0, n = static_cast<ptrdiff_t>(frames) * 2; k < n; ++k)
        out[k] = std::clamp(out[k], -1.0f, 1.0f);
  }
  for (int i = 0; i < audio::kMaxVoices; ++i) Publish(i);
}

}  // namespace engine
