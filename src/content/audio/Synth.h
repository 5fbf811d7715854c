#pragma once
// A small offline synthesizer for the game's music and sound effects. Everything is made
// from numbers: oscillators under envelopes and a resonant low-pass, drum voices built from
// pitch-swept sines and filtered noise, a stereo delay and a small room reverb, rendered
// into a stereo buffer once (at start-up, never on the frame path).
//
// Sections: pitches; tones (one note of an instrument); drums; effects; the result.
//
// Units: seconds, Hz, MIDI note numbers (69 = A4 = 440 Hz), linear gains, pan from -1
// (left) to 1 (right). A looping buffer wraps what runs past its end (a note's release, a
// delay's echoes, the reverb's tail) round to its start, so the loop has no seam. Noise
// comes from a generator seeded per buffer: the same calls give the same samples on every
// run and machine. A Synth is used by one thread at a time; several may render at once.

#include <cstdint>
#include <string>
#include <vector>

class Synth {
 public:
  static constexpr int kRate = 32000;  // frames per second of every sound the game makes

  // ---- pitches ----
  static float NoteHz(float midi);
  // Sample frames of `seconds` at this synth's rate.
  int Frames(float seconds) const;

  // ---- tones ----
  enum class Wave : uint8_t { Sine, Triangle, Saw, Square, Noise };
  struct Tone {
    Wave wave = Wave::Sine;
    float pulseWidth = 0.5f;   // Square: share of the period spent high
    // A second voice detuned by `detuneCents` and the pair spread apart by `spread` (0..1).
    bool unison = false;
    float detuneCents = 0.0f;
    float spread = 0.0f;
    // A sine one octave down, at this share of the level (bass weight).
    float sub = 0.0f;
    // Phase modulation by a sine at fmRatio x the pitch (bells, electric pianos); the index
    // falls as e^(-fmDecay t).
    float fmRatio = 0.0f;
    float fmIndex = 0.0f;
    float fmDecay = 0.0f;
    // Amplitude envelope: linear attack, exponential decay to `sustain`, exponential
    // release after the note's length. Time constants in seconds.
    float attack = 0.005f;
    float decay = 0.2f;
    float sustain = 1.0f;
    float release = 0.05f;
    // Resonant low-pass: `cutoff` Hz plus `cutoffEnv` Hz at the start falling as
    // e^(-filterDecay t); resonance 0..0.95.
    float cutoff = 16000.0f;
    float cutoffEnv = 0.0f;
    float filterDecay = 8.0f;
    float resonance = 0.0f;
    // Pitch: start `glide` semitones away and slide in over `glideTime` s (a time
    // constant); vibrato of `vibratoCents` at `vibratoHz` after `vibratoDelay` s.
    float glide = 0.0f;
    float glideTime = 0.05f;
    float vibratoHz = 0.0f;
    float vibratoCents = 0.0f;
    float vibratoDelay = 0.0f;
    float gain = 0.3f;
    float pan = 0.0f;
  };
  // One note of `tone` from `start` s lasting `length` s (then its release), at `midi`
  // (fractions allowed) and `velocity` (0..1).
  void Note(const Tone& tone, float start, float length, float midi, float velocity = 1.0f);
  // The same with the pitch sliding from `midiFrom` to `midiTo` over the note (sweeps).
  void Sweep(const Tone& tone, float start, float length, float midiFrom, float midiTo, float velocity = 1.0f);

  // ---- drums ----
  // A kick: a sine falling from `fromHz` to `toHz` with a short click.
  void Kick(float start, float gain, float fromHz = 150.0f, float toHz = 48.0f, float decay = 0.32f);
  // A snare: a two-partial body and band-passed noise; `tone` 0..1 is the body's share.
  void Snare(float start, float gain, float tone = 0.35f, float decay = 0.16f, float pan = 0.0f);
  // A clap: three quick noise bursts and a short tail around 1.4 kHz.
  void Clap(float start, float gain, float pan = 0.0f);
  // A hi-hat: metallic squares and noise above 7 kHz; `decay` 0.03 closed, 0.25 open.
  void Hat(float start, float gain, float decay = 0.035f, float pan = 0.0f);
  // A shaker: soft noise around `centreHz` with a short swell.
  void Shaker(float start, float gain, float pan = 0.0f, float centreHz = 6500.0f);
  // Band-passed noise whose centre moves from `fromHz` to `toHz` (whooshes, swishes).
  void NoiseSweep(float start, float length, float fromHz, float toHz, float gain, float q = 1.2f,
                  float pan = 0.0f);

  // ---- effects (on the whole buffer) ----
  // Echoes `time` s apart, each `feedback` times the last and darker; `pingPong`
  // alternates sides. `mix` is the echoes' level.
  void Delay(float time, float feedback, float mix, bool pingPong = true, float toneHz = 3500.0f);
  // A small room: `size` 0..1 (decay), `damping` 0..1 (darkness), `mix` the wet level.
  void Reverb(float size, float damping, float mix);
  // Scales so the loudest sample is `peak`.
  void Normalize(float peak);
  void Scale(float gain);
  // Ramps the first `in` and the last `out` seconds up from and down to silence (a one-shot
  // then never starts or stops with a click).
  void FadeEdges(float in, float out);
  // Adds `other` (same length and rate) times `gain`.
  void MixIn(const Synth& other, float gain = 1.0f);

  // ---- the result ----
  Synth(float seconds, bool loop, uint32_t seed = 1);
  int frames() const { return static_cast<int>(m_Left.size()); }
  bool loop() const { return m_Loop; }
  const std::vector<float>& left() const { return m_Left; }
  const std::vector<float>& right() const { return m_Right; }
  float Peak() const;
  // Interleaved stereo, or the two sides averaged when `mono`.
  std::vector<float> Samples(bool mono) const;

 private:
  float Noise();  // white, -1..1
  void Add(int64_t frame, float l, float r);
  // Shared body of Note and Sweep.
  void Render(const Tone& tone, float start, float length, float midiFrom, float midiTo, float velocity);
  void FilteredNoise(float start, float length, float fromHz, float toHz, float q, float gain, float pan,
                     float attack, float decay, bool highPass);

  enum class HitKind : uint8_t { Kick, Snare, Clap, Hat, Shaker };
  struct CachedHit {
    HitKind kind;
    float a, b, c;
    std::vector<float> samples;  // mono, unit gain
  };
  const std::vector<float>& Hit(HitKind kind, float a, float b, float c,
                                void (Synth::*make)(std::vector<float>&, float, float, float));
  void AddHit(const std::vector<float>& hit, float start, float gain, float pan);
  void MakeKick(std::vector<float>& out, float fromHz, float toHz, float decay);
  void MakeSnare(std::vector<float>& out, float tone, float decay, float);
  void MakeClap(std::vector<float>& out, float, float, float);
  void MakeHat(std::vector<float>& out, float decay, float, float);
  void MakeShaker(std::vector<float>& out, float centreHz, float, float);

  std::vector<float> m_Left, m_Right;
  std::vector<CachedHit> m_Hits;
  bool m_Loop;
  uint32_t m_Noise;
};
