/*
 * Draws tones, drum hits and noise sweeps additively into a left and a right buffer, then
 * processes or exports it. These sounds enter through Add, which drops frames past the end or, in
 * a loop, wraps them round, so a tail crossing the end is heard at the start. Delay, Reverb,
 * FadeEdges and Normalize act on what the buffer holds when called, so sounds added later miss
 * them. One noise generator serves every noise source: the same seed and calls repeat the same
 * samples, but reordering calls can change them.
 */
#include "content/audio/Synth.h"

// Sections: building blocks (fast sine, band-limited edges, the filter); pitches; tones;
// drums; effects; the result.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 6.28318530717959f;

// ---- building blocks ----

// The fraction of p in [0, 1) (truncation is one instruction; floor is a library call on
// the baseline x86-64).
inline float Frac(float p) {
  // The cast cuts toward zero, so a negative p leaves a negative rest, lifted by one below: -0.25
  // gives 0.75. p must fit in an int32.
  const float f = p - static_cast<float>(static_cast<int32_t>(p));
  return f < 0.0f ? f + 1.0f : f;
}

// sin(2 pi p) for any p of moderate size, to about 0.1 %: a parabola with one correction.
inline float FastSin(float p) {
  p = Frac(p);
  const float x = 2.0f * p - 1.0f;  // sin(2 pi p) = -sin(pi x)
  // For p = 0.25, x is -0.5 and y is -1; the correction leaves that peak alone and the negation
  // returns 1.
  float y = 4.0f * x * (1.0f - std::fabs(x));
  y = 0.225f * (y * std::fabs(y) - y) + y;
  return -y;
}

// The correction that takes the step out of a jump at phase 0 (polyBLEP), for a phase
// advancing `dt` per sample.
inline float Blep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

// A phase in [0, 1) after a step of less than one period.
inline float Wrap(float p) { return p >= 1.0f ? p - 1.0f : (p < 0.0f ? p + 1.0f : p); }

[[gnu::always_inline]] inline float Oscillator(Synth::Wave wave, float phase, float dt, float pulseWidth, float noise) {
  switch (wave) {
    case Synth::Wave::Sine:
      return FastSin(phase);
    case Synth::Wave::Triangle:
      return 1.0f - 4.0f * std::fabs(phase - 0.5f);
    case Synth::Wave::Saw:
      // Just before the wrap the ramp and Blep are both near 1, just after it both are near -1, so
      // the corrected saw passes through 0 instead of jumping by 2.
      return 2.0f * phase - 1.0f - Blep(phase, dt);
    case Synth::Wave::Square: {
      float v = phase < pulseWidth ? 1.0f : -1.0f;
      v += Blep(phase, dt);
      // Moves the falling edge to phase 0, where Blep expects its jump: with a width of 0.25,
      // phase 0.25 becomes 0. The sign is reversed because this edge goes down.
      v -= Blep(Frac(phase + 1.0f - pulseWidth), dt);
      return v;
    }
    case Synth::Wave::Noise:
      return noise;
  }
  return 0.0f;
}

// A state-variable filter (trapezoidal), low-, band- and high-pass at once.
struct Svf {
  float g = 0, k = 2, a1 = 0, a2 = 0, a3 = 0;
  // The filter's memory. Set leaves it untouched, so the cutoff can move in mid-sound without
  // resetting the signal.
  float ic1 = 0, ic2 = 0;
  float low = 0, band = 0, high = 0;
  void Set(float hz, float resonance, float rate) {
    // The upper limit keeps the tangent away from its pole at half the sample rate. Below,
    // resonance 0 gives the strongest damping, k = 2, and 0.95 gives k = 0.1; k stays above zero,
    // so ringing dies out.
    hz = std::clamp(hz, 20.0f, rate * 0.45f);
    g = std::tan(kPi * hz / rate);
    k = 2.0f - 2.0f * std::clamp(resonance, 0.0f, 0.95f);
    a1 = 1.0f / (1.0f + g * (g + k));
    a2 = g * a1;
    a3 = g * a2;
  }
  void Run(float v0) {
    const float v3 = v0 - ic2;
    const float v1 = a1 * ic1 + a2 * v3;
    const float v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0f * v1 - ic1;
    ic2 = 2.0f * v2 - ic2;
    low = v2;
    band = v1;
    high = v0 - k * v1 - v2;
  }
};

void PanGains(float pan, float& l, float& r) {
  // Maps the pan to a quarter circle, so l * l + r * r stays 1 and the power doesn't change across
  // the field: -1 gives 1 and 0, the centre about 0.71 on both sides.
  const float a = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * 0.25f * kPi;
  l = std::cos(a);
  r = std::sin(a);
}

}  // namespace

// ---- pitches ----

float Synth::NoteHz(float midi) { return 440.0f * std::exp2((midi - 69.0f) / 12.0f); }

int Synth::Frames(float seconds) const {
  return static_cast<int>(std::lround(std::max(0.0f, seconds) * static_cast<float>(kRate)));
}

// ---- the result ----

Synth::Synth(float seconds, bool loop, uint32_t seed) : m_Loop(loop), m_Noise(seed ? seed : 1) {
  const size_t n = static_cast<size_t>(Frames(seconds));
  m_Left.assign(n, 0.0f);
  m_Right.assign(n, 0.0f);
}

// A xorshift generator. State 0 would stay 0, which is why the constructor replaces a zero seed
// with 1; the other states are mapped to about -1 to 1.
float Synth::Noise() {
  m_Noise ^= m_Noise << 13;
  m_Noise ^= m_Noise >> 17;
  m_Noise ^= m_Noise << 5;
  return static_cast<float>(m_Noise) * (2.0f / 4294967295.0f) - 1.0f;
}

void Synth::Add(int64_t frame, float l, float r) {
  const int64_t n = static_cast<int64_t>(m_Left.size());
  // Also keeps the remainder below from dividing by zero.
  if (n == 0) return;
  if (frame >= n) {
    if (!m_Loop) return;
    // In a loop of 100 frames, frame 230 lands on 30, on top of whatever is there.
    frame %= n;
  }
  if (frame < 0) return;
  m_Left[static_cast<size_t>(frame)] += l;
  m_Right[static_cast<size_t>(frame)] += r;
}

float Synth::Peak() const {
  float p = 0.0f;
  for (float v : m_Left) p = std::max(p, std::fabs(v));
  for (float v : m_Right) p = std::max(p, std::fabs(v));
  return p;
}

void Synth::FadeEdges(float in, float out) {
  const size_t n = m_Left.size();
  const size_t a = std::min(n, static_cast<size_t>(Frames(in)));
  const size_t b = std::min(n, static_cast<size_t>(Frames(out)));
  for (size_t i = 0; i < a; ++i) {
    // The gain starts at 0, so the first frame and, mirrored below, the last become silent. Where
    // the two fades overlap, their gains multiply.
    const float g = static_cast<float>(i) / static_cast<float>(a);
    m_Left[i] *= g;
    m_Right[i] *= g;
  }
  for (size_t i = 0; i < b; ++i) {
    const float g = static_cast<float>(i) / static_cast<float>(b);
    m_Left[n - 1 - i] *= g;
    m_Right[n - 1 - i] *= g;
  }
}

void Synth::Scale(float gain) {
  for (float& v : m_Left) v *= gain;
  for (float& v : m_Right) v *= gain;
}

void Synth::Normalize(float peak) {
  const float p = Peak();
  // A silent buffer is left as it is, since dividing by its peak would give infinities or NaNs.
  if (p > 1e-9f) Scale(peak / p);
}

void Synth::MixIn(const Synth& other, float gain) {
  // The longer of the two is cut to the shorter; nothing wraps here, even in a loop.
  const size_t n = std::min(m_Left.size(), other.m_Left.size());
  for (size_t i = 0; i < n; ++i) {
    m_Left[i] += gain * other.m_Left[i];
    m_Right[i] += gain * other.m_Right[i];
  }
}

std::vector<float> Synth::Samples(bool mono) const {
  std::vector<float> out;
  if (mono) {
    out.resize(m_Left.size());
    // A centred sound comes out at about 0.71 of its level and a hard-panned one at 0.5, given the
    // gains of PanGains.
    for (size_t i = 0; i < out.size(); ++i) out[i] = 0.5f * (m_Left[i] + m_Right[i]);
  } else {
    out.resize(m_Left.size() * 2);
    for (size_t i = 0; i < m_Left.size(); ++i) {
      out[2 * i] = m_Left[i];
      out[2 * i + 1] = m_Right[i];
    }
  }
  return out;
}

// ---- tones ----

void Synth::Note(const Tone& tone, float start, float length, float midi, float velocity) {
  Render(tone, start, length, midi, midi, velocity);
}

void Synth::Sweep(const Tone& tone, float start, float length, float midiFrom, float midiTo, float velocity) {
  Render(tone, start, length, midiFrom, midiTo, velocity);
}

void Synth::Render(const Tone& tone, float start, float length, float midiFrom, float midiTo, float velocity) {
  const float rate = static_cast<float>(kRate);
  const float release = std::max(0.002f, tone.release);
  const int64_t first = Frames(start);
  int64_t count = Frames(length + 5.0f * release);  // the release dies to 0.7 %
  // A tail may lap the loop, but it is cut after two rounds, which bounds the work for a long
  // release in a short loop.
  if (m_Loop) count = std::min<int64_t>(count, 2 * static_cast<int64_t>(frames()));
  if (count <= 0) return;

  float panL, panR;
  PanGains(tone.pan, panL, panR);
  float spreadL1 = 1, spreadR1 = 1, spreadL2 = 1, spreadR2 = 1;
  if (tone.unison) {
    PanGains(std::clamp(tone.pan - tone.spread, -1.0f, 1.0f), spreadL1, spreadR1);
    PanGains(std::clamp(tone.pan + tone.spread, -1.0f, 1.0f), spreadL2, spreadR2);
  }
  const float detune = std::exp2(tone.detuneCents / 1200.0f);
  // Two voices that drift against each other add in power, so 0.7 for each keeps unison about as
  // loud as a single voice.
  const float level = tone.gain * std::clamp(velocity, 0.0f, 1.0f) * (tone.unison ? 0.7f : 1.0f);

  // Per-sample factors of the exponential stages.
  const float decayStep = std::exp(-1.0f / (std::max(0.001f, tone.decay) * rate));
  // Decay, release and glideTime are times in seconds to fall to 37 %, while filterDecay and
  // fmDecay are rates per second, so a larger value there fades faster.
  const float releaseStep = std::exp(-1.0f / (release * rate));
  const float filterStep = std::exp(-tone.filterDecay / rate);
  const float fmStep = std::exp(-tone.fmDecay / rate);
  const float glideStep = std::exp(-1.0f / (std::max(0.001f, tone.glideTime) * rate));
  const int64_t attackFrames = std::max<int64_t>(1, Frames(tone.attack));
  const int64_t releaseAt = Frames(length);
  const bool pitchMoves = midiFrom != midiTo || tone.glide != 0.0f || tone.vibratoCents != 0.0f;

  // The second voice starts 0.37 of a cycle ahead, so the two don't begin in line and add up to a
  // doubled onset.
  float ph1 = 0, ph2 = 0.37f, phSub = 0, phFm = 0;
  float decayLevel = 1.0f, releaseLevel = 1.0f, held = 0.0f;
  float filterEnv = 1.0f, fmEnv = 1.0f, glideLevel = 1.0f;
  float hz = NoteHz(midiFrom + tone.glide);
  Svf f1, f2;
  // A cutoff at or above the limit in Svf::Set, without an envelope on it, counts as open and
  // skips the filters.
  const bool filtered = tone.cutoff < rate * 0.45f || tone.cutoffEnv > 0.0f;
  if (filtered) {
    f1.Set(tone.cutoff + tone.cutoffEnv, tone.resonance, rate);
    f2 = f1;
  }

  for (int64_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / rate;
    // Pitch is refreshed every 8 samples and a moving cutoff every 32, because exp2 and tan are
    // costly. The levels they read still advance at every sample, so the steps stay small.
    if ((i & 7) == 0) {
      if (pitchMoves || i == 0) {
        // The slide is linear in semitones: from 60 to 72 over 1 s, it stands at 66 after 0.5 s.
        // It holds the target during the release, and a zero length starts there.
        float midi = midiFrom + (midiTo - midiFrom) * std::min(1.0f, length > 0 ? t / length : 1.0f);
        midi += tone.glide * glideLevel;
        if (tone.vibratoCents != 0.0f && t > tone.vibratoDelay) {
          // Vibrato grows to its full depth within 0.25 s after the delay, and its sine starts at
          // 0 there, so the pitch doesn't jump.
          const float depth = std::min(1.0f, (t - tone.vibratoDelay) * 4.0f);
          midi += depth * tone.vibratoCents / 100.0f * FastSin(tone.vibratoHz * (t - tone.vibratoDelay));
        }
        hz = NoteHz(midi);
      }
      if (filtered && ((i & 31) == 0) && tone.cutoffEnv > 0.0f) {
        f1.Set(tone.cutoff + tone.cutoffEnv * filterEnv, tone.resonance, rate);
        // Just the coefficients are copied; assigning the whole filter would overwrite the second
        // voice's memory with the first's.
        f2.g = f1.g, f2.k = f1.k, f2.a1 = f1.a1, f2.a2 = f1.a2, f2.a3 = f1.a3;
      }
    }
    glideLevel *= glideStep;
    filterEnv *= filterStep;
    fmEnv *= fmStep;

    // Envelope.
    float env;
    if (i < attackFrames) {
      env = static_cast<float>(i) / static_cast<float>(attackFrames);
    } else {
      // Falls from 1 towards the sustain level: with a sustain of 0.4, a decayLevel of 0.5 gives
      // 0.7.
      env = tone.sustain + (1.0f - tone.sustain) * decayLevel;
      decayLevel *= decayStep;
    }
    if (i < releaseAt) {
      // Remembers the last level before the release, which then fades from there. A note shorter
      // than its attack is thus released from the partial level it reached, without a jump to 1.
      held = env;
    } else {
      env = held * releaseLevel;
      releaseLevel *= releaseStep;
    }
    // The attack rises from 0, so the test has to wait until it is over, or the note would end at
    // its first sample.
    if (i > attackFrames && env * level < 1e-4f) break;  // -80 dB: the rest is silence

    const float dt = hz / rate;
    // Other waves leave the generator alone, so adding a pitched tone doesn't change later noise.
    // Both unison voices get the same value.
    const float noise = tone.wave == Wave::Noise ? Noise() : 0.0f;
    float p1 = ph1, p2 = ph2;
    if (tone.fmIndex > 0.0f) {
      // fmIndex is in radians; dividing by 2 pi turns it into cycles, the unit of the phases. The
      // shift can be negative or more than a cycle, so the next lines need Frac rather than Wrap.
      const float mod = tone.fmIndex * fmEnv * FastSin(phFm) / kTwoPi;
      p1 = Frac(ph1 + mod);
      p2 = Frac(ph2 + mod);
      phFm = Wrap(phFm + dt * tone.fmRatio);
    }
    float v1 = Oscillator(tone.wave, p1, dt, tone.pulseWidth, noise);
    float v2 = tone.unison ? Oscillator(tone.wave, p2, dt * detune, tone.pulseWidth, noise) : 0.0f;
    if (tone.sub > 0.0f) {
      // A sine an octave below, added before the filter. In unison it belongs to the first voice
      // and takes that voice's place in the stereo field.
      v1 += tone.sub * FastSin(phSub);
      phSub = Wrap(phSub + dt * 0.5f);
    }
    ph1 = Wrap(ph1 + dt);
    ph2 = Wrap(ph2 + dt * detune);
    if (filtered) {
      f1.Run(v1);
      v1 = f1.low;
      if (tone.unison) {
        f2.Run(v2);
        v2 = f2.low;
      }
    }
    const float a = env * level;
    if (tone.unison) {
      Add(first + i, a * (v1 * spreadL1 + v2 * spreadL2), a * (v1 * spreadR1 + v2 * spreadR2));
    } else {
      Add(first + i, a * v1 * panL, a * v1 * panR);
    }
  }
}

// ---- drums ----
// Each kind of hit is rendered once per buffer at unit gain and copied in at every use.

const std::vector<float>& Synth::Hit(HitKind kind, float a, float b, float c,
                                     void (Synth::*make)(std::vector<float>&, float, float, float)) {
  // The parameters are compared exactly, so slightly different values make a new entry. Rendering
  // an entry may draw noise; reusing one draws none, so repeated hits sound identical.
  for (const CachedHit& h : m_Hits)
    if (h.kind == kind && h.a == a && h.b == b && h.c == c) return h.samples;
  CachedHit& h = m_Hits.emplace_back();
  h.kind = kind;
  h.a = a;
  h.b = b;
  h.c = c;
  (this->*make)(h.samples, a, b, c);
  return h.samples;
}

// Gain and pan are applied while copying and are not part of the cache key, so accents and
// placement need no new render.
void Synth::AddHit(const std::vector<float>& hit, float start, float gain, float pan) {
  float l, r;
  PanGains(pan, l, r);
  const int64_t first = Frames(start);
  for (size_t i = 0; i < hit.size(); ++i) Add(first + static_cast<int64_t>(i), gain * l * hit[i], gain * r * hit[i]);
}

void Synth::Kick(float start, float gain, float fromHz, float toHz, float decay) {
  AddHit(Hit(HitKind::Kick, fromHz, toHz, decay, &Synth::MakeKick), start, gain, 0.0f);
}

void Synth::MakeKick(std::vector<float>& out, float fromHz, float toHz, float decay) {
  const float rate = static_cast<float>(kRate);
  out.resize(static_cast<size_t>(Frames(decay * 1.5f)));
  // exp(-4.6) is about 0.01, so the body is down to 1 % after `decay` seconds and to 0.1 % where
  // the buffer ends, at 1.5 times that.
  const float k = 4.6f / std::max(0.02f, decay);
  float phase = 0.0f, click = 0.0f;
  const float norm = std::tanh(1.6f);
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    // The pitch drops exponentially and is about halfway from fromHz to toHz after 25 ms.
    const float hz = toHz + (fromHz - toHz) * std::exp(-t * 28.0f);
    phase = Wrap(phase + hz / rate);
    const float attack = std::min(1.0f, t / 0.002f);
    click += 0.35f * (Noise() - click);  // a dull tick at the very start
    const float body = attack * (FastSin(phase) * std::exp(-t * k) + click * std::exp(-t * 400.0f) * 0.5f);
    // The soft limit lifts the middle more than the peaks: a body of 0.5 becomes about 0.72, while
    // 1 stays 1.
    out[i] = std::tanh(1.6f * body) / norm;
  }
}

void Synth::Snare(float start, float gain, float tone, float decay, float pan) {
  AddHit(Hit(HitKind::Snare, tone, decay, 0.0f, &Synth::MakeSnare), start, gain, pan);
}

void Synth::MakeSnare(std::vector<float>& out, float tone, float decay, float) {
  const float rate = static_cast<float>(kRate);
  out.resize(static_cast<size_t>(Frames(decay * 1.6f)));
  const float k = 4.6f / std::max(0.02f, decay);
  Svf band, high;
  band.Set(3200.0f, 0.2f, rate);
  high.Set(900.0f, 0.0f, rate);
  float p1 = 0, p2 = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    p1 = Wrap(p1 + (185.0f + 40.0f * std::exp(-t * 60.0f)) / rate);
    p2 = Wrap(p2 + 332.0f / rate);
    // The two sines fade at a fixed rate; `decay` shapes the noise and the buffer's length.
    const float body = (FastSin(p1) + 0.6f * FastSin(p2)) * std::exp(-t * 32.0f);
    const float n = Noise();
    band.Run(n);
    high.Run(n);
    const float noise = (0.7f * band.band + 0.5f * high.high) * std::exp(-t * k);
    // `tone` crossfades from pure noise at 0 to pure body at 1. The 1 ms ramp keeps the start from
    // clicking.
    out[i] = (tone * body + (1.0f - tone) * 1.6f * noise) * std::min(1.0f, t / 0.001f);
  }
}

void Synth::Clap(float start, float gain, float pan) {
  AddHit(Hit(HitKind::Clap, 0.0f, 0.0f, 0.0f, &Synth::MakeClap), start, gain, pan);
}

void Synth::MakeClap(std::vector<float>& out, float, float, float) {
  const float rate = static_cast<float>(kRate);
  out.resize(static_cast<size_t>(Frames(0.3f)));
  Svf band;
  band.Set(1400.0f, 0.35f, rate);
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    float env = 0.0f;
    // Three quick bursts 11 ms apart, each down to about 14 % when the next begins, then a slower
    // tail from 30 ms. Taking the maximum rather than the sum keeps the envelope at 1 or below.
    for (float burst : {0.0f, 0.011f, 0.022f})
      if (t >= burst) env = std::max(env, std::exp(-(t - burst) * 180.0f));
    if (t >= 0.03f) env = std::max(env, 0.8f * std::exp(-(t - 0.03f) * 16.0f));
    band.Run(Noise());
    out[i] = 2.2f * band.band * env;
  }
}

void Synth::Hat(float start, float gain, float decay, float pan) {
  AddHit(Hit(HitKind::Hat, decay, 0.0f, 0.0f, &Synth::MakeHat), start, gain, pan);
}

void Synth::MakeHat(std::vector<float>& out, float decay, float, float) {
  const float rate = static_cast<float>(kRate);
  // The extra 5 ms leave room for the onset ramp when the decay is very short.
  out.resize(static_cast<size_t>(Frames(decay * 1.5f + 0.005f)));
  const float k = 4.6f / std::max(0.005f, decay);
  // The six square oscillators of the classic drum machine's cymbal, an octave up.
  static constexpr std::array<float, 6> kRatios{205.3f, 304.4f, 369.6f, 522.7f, 540.0f, 800.0f};
  std::array<float, 6> phase{};
  Svf high;
  high.Set(7200.0f, 0.2f, rate);
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    float metal = 0.0f;
    for (size_t k6 = 0; k6 < kRatios.size(); ++k6) {
      phase[k6] = Wrap(phase[k6] + 2.0f * kRatios[k6] / rate);
      metal += phase[k6] < 0.5f ? 1.0f : -1.0f;
    }
    // Six squares of size 1 reach at most 0.72 after scaling, close to the 0.6 of the noise, so
    // neither drowns the other.
    high.Run(metal * 0.12f + Noise() * 0.6f);
    out[i] = high.high * std::exp(-t * k) * std::min(1.0f, t / 0.0008f);
  }
}

void Synth::Shaker(float start, float gain, float pan, float centreHz) {
  AddHit(Hit(HitKind::Shaker, centreHz, 0.0f, 0.0f, &Synth::MakeShaker), start, gain, pan);
}

void Synth::MakeShaker(std::vector<float>& out, float centreHz, float, float) {
  const float rate = static_cast<float>(kRate);
  out.resize(static_cast<size_t>(Frames(0.09f)));
  Svf band;
  band.Set(centreHz, 0.3f, rate);
  for (size_t i = 0; i < out.size(); ++i) {
    const float t = static_cast<float>(i) / rate;
    band.Run(Noise());
    // Rises over 12 ms, then falls to a little over 1 % by the end of the 90 ms buffer.
    out[i] = 1.5f * band.band * std::min(1.0f, t / 0.012f) * std::exp(-std::max(0.0f, t - 0.012f) * 55.0f);
  }
}

void Synth::NoiseSweep(float start, float length, float fromHz, float toHz, float gain, float q, float pan) {
  // Gain and q change places in this call. The tail's time constant is capped at 60 ms: a sweep of
  // 0.2 s rises for 0.06 s and has a tail of 0.06 s, one of 0.1 s gets 0.03 and 0.04.
  FilteredNoise(start, length, fromHz, toHz, q, gain, pan, length * 0.3f, std::min(0.06f, length * 0.4f), false);
}

void Synth::FilteredNoise(float start, float length, float fromHz, float toHz, float q, float gain, float pan,
                          float attack, float decay, bool highPass) {
  const float rate = static_cast<float>(kRate);
  const int64_t first = Frames(start);
  const int64_t hold = Frames(length);
  const int64_t count = hold + Frames(decay * 5.0f);
  const int64_t attackFrames = std::max<int64_t>(1, Frames(attack));
  float l, r;
  PanGains(pan, l, r);
  Svf f;
  // Chosen so that the filter's k becomes 1 / q: q = 1 gives a resonance of 0.5 and k = 1. Values
  // of q up to 0.5 give no resonance, and those above 5 act like 5.
  const float resonance = std::clamp(1.0f - 1.0f / (2.0f * std::max(0.3f, q)), 0.0f, 0.9f);
  const float releaseStep = std::exp(-1.0f / (std::max(0.002f, decay) * rate));
  float tail = 1.0f;
  for (int64_t i = 0; i < count; ++i) {
    if ((i & 15) == 0) {
      const float u = hold > 0 ? std::min(1.0f, static_cast<float>(i) / static_cast<float>(hold)) : 1.0f;
      // The sweep moves by equal ratios, passing 800 Hz halfway from 400 to 1600, so both ends
      // must be above zero.
      f.Set(fromHz * std::pow(toHz / fromHz, u), resonance, rate);
    }
    f.Run(Noise());
    float env = std::min(1.0f, static_cast<float>(i) / static_cast<float>(attackFrames));
    // An attack longer than the hold finishes first; the tail begins when both are over.
    if (i >= hold && i >= attackFrames) {
      env *= tail;
      tail *= releaseStep;
    }
    const float v = gain * env * (highPass ? f.high : f.band) * 1.5f;
    Add(first + i, v * l, v * r);
  }
}

// ---- effects ----

void Synth::Delay(float time, float feedback, float mix, bool pingPong, float toneHz) {
  const size_t n = m_Left.size();
  const size_t d = static_cast<size_t>(std::max(1, Frames(time)));
  if (n == 0) return;
  std::vector<float> lineL(d, 0.0f), lineR(d, 0.0f);
  // The output overwrites the buffer, so the input is kept aside; a loop's second pass would
  // otherwise echo its own echoes.
  const std::vector<float> dryL = m_Left, dryR = m_Right;
  const float a = 1.0f - std::exp(-kTwoPi * toneHz / static_cast<float>(kRate));
  float lpL = 0, lpR = 0;
  size_t at = 0;
  // A loop runs round twice, so the echoes of its end are heard at its start.
  const int passes = m_Loop ? 2 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    for (size_t i = 0; i < n; ++i) {
      // The slot is read before it is overwritten below, which makes the delay exactly d frames.
      const float yl = lineL[at], yr = lineR[at];
      // In a loop the first pass just fills the lines. They carry over to the second pass, whose
      // output is kept.
      if (pass == passes - 1) {
        m_Left[i] = dryL[i] + mix * yl;
        m_Right[i] = dryR[i] + mix * yr;
      }
      // The low-pass sits in the feedback path: the first echo is unfiltered and each repeat is
      // duller. Feedback must stay below 1 for the echoes to die away.
      lpL += a * (yl - lpL);
      lpR += a * (yr - lpR);
      if (pingPong) {
        // The mono input enters on the left and each side feeds the other, so echoes go left,
        // right, left; with a feedback of 0.5 they scale as 1, 0.5, 0.25 before the low-pass.
        lineL[at] = 0.5f * (dryL[i] + dryR[i]) + feedback * lpR;
        lineR[at] = feedback * lpL;
      } else {
        lineL[at] = dryL[i] + feedback * lpL;
        lineR[at] = dryR[i] + feedback * lpR;
      }
      at = at + 1 == d ? 0 : at + 1;
    }
  }
}

namespace {

struct Comb {
  std::vector<float> buf;
  size_t at = 0;
  float store = 0;
  float Run(float in, float feedback, float damp) {
    const float out = buf[at];
    // A low-pass in the feedback path: a higher damp makes the high tones die sooner than the low
    // ones. The buffer must not be empty.
    store = out * (1.0f - damp) + store * damp;
    buf[at] = in + store * feedback;
    at = at + 1 == buf.size() ? 0 : at + 1;
    return out;
  }
};

struct Allpass {
  std::vector<float> buf;
  size_t at = 0;
  float Run(float in) {
    const float b = buf[at];
    // Thickens the echoes by spreading them in time while colouring the tone little.
    const float out = b - in;
    buf[at] = in + b * 0.5f;
    at = at + 1 == buf.size() ? 0 : at + 1;
    return out;
  }
};

}  // namespace

void Synth::Reverb(float size, float damping, float mix) {
  const size_t n = m_Left.size();
  if (n == 0) return;
  // Lengths of the well-known room model (at 44.1 kHz), scaled to our rate; the right
  // side is a little longer, which makes the room wide.
  static constexpr std::array<int, 4> kComb{1116, 1188, 1277, 1356};
  static constexpr std::array<int, 2> kAllpass{556, 441};
  const float scale = static_cast<float>(kRate) / 44100.0f;
  // The length is cut to whole samples: at 32 kHz, 1116 becomes 809 on the left, and 1139 becomes
  // 826 on the right.
  auto len = [scale](int base, int extra) { return static_cast<size_t>(static_cast<float>(base + extra) * scale); };
  std::array<Comb, 4> combL, combR;
  std::array<Allpass, 2> apL, apR;
  for (size_t i = 0; i < 4; ++i) {
    combL[i].buf.assign(len(kComb[i], 0), 0.0f);
    combR[i].buf.assign(len(kComb[i], 23), 0.0f);
  }
  for (size_t i = 0; i < 2; ++i) {
    apL[i].buf.assign(len(kAllpass[i], 0), 0.0f);
    apR[i].buf.assign(len(kAllpass[i], 23), 0.0f);
  }
  // Stays between 0.7 and 0.98, so the tail rings longer in a larger room but still dies out.
  const float feedback = 0.7f + 0.28f * std::clamp(size, 0.0f, 1.0f);
  const float damp = 0.4f * std::clamp(damping, 0.0f, 1.0f);
  const std::vector<float> dryL = m_Left, dryR = m_Right;
  const int passes = m_Loop ? 2 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    for (size_t i = 0; i < n; ++i) {
      // Both sides get the same mono input, so the width of the tail comes from the differing
      // lengths alone. The small factor offsets the build-up in the combs.
      const float in = (dryL[i] + dryR[i]) * 0.015f;
      float wl = 0, wr = 0;
      // The four combs run side by side and are summed; the two allpasses then follow one after
      // the other.
      for (size_t c = 0; c < 4; ++c) {
        wl += combL[c].Run(in, feedback, damp);
        wr += combR[c].Run(in, feedback, damp);
      }
      for (size_t a = 0; a < 2; ++a) {
        wl = apL[a].Run(wl);
        wr = apR[a].Run(wr);
      }
      // As in Delay, a loop's first pass charges the room, so the tail of the end already sounds
      // at the start. The dry signal stays at full level.
      if (pass == passes - 1) {
        m_Left[i] = dryL[i] + mix * 3.0f * wl;
        m_Right[i] = dryR[i] + mix * 3.0f * wr;
      }
    }
  }
}
