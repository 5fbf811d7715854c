/*
 * Renders the game's loops note by note and hands them out as clips. A render function sets up
 * Tones, places notes and drums on a Synth at times worked out by Bars, adds echo or reverb where
 * wanted, and passes the result through Stereo. A SoundRecipe pairs a name with such a function,
 * and the GameMusic methods give the recipe to SoundBank, so the function runs when SoundBank asks
 * for it. The run layers and the night beat share tempo, length and trim and follow the same
 * chords; changing one of these in a single layer would pull it apart from the rest.
 */
#include "content/audio/GameMusic.h"

// Sections: instruments; the menu theme; the run theme's layers; the game-over theme; the
// recipe table.

#include <array>

#include "content/audio/SoundBank.h"
#include "content/audio/Synth.h"

using Tone = Synth::Tone;
using Wave = Synth::Wave;

namespace {

// Times of a song in 4/4.
struct Bars {
  float beat;  // seconds
  // Bars and beats both count from 0: at 0.6 s a beat, At(1, 2.5) is 6.5 beats, or 3.9 s.
  float At(int bar, float beatInBar) const { return (static_cast<float>(bar) * 4.0f + beatInBar) * beat; }
  float Beats(float n) const { return n * beat; }
};

using Chord = std::array<float, 4>;  // MIDI notes; 0 for an unused fourth voice

// Scales the synth in place, so it comes last in a render. The argument to Samples has to agree
// with the channel count: false goes with 2 here, true goes with 1 in GameSounds.cpp.
SoundBank::Rendered Stereo(Synth& s, float gain) {
  s.Scale(gain);
  SoundBank::Rendered r;
  r.samples = s.Samples(false);
  r.channels = 2;
  r.rate = Synth::kRate;
  return r;
}

// ---- instruments ----

Tone Pad(float cutoff, float gain) {
  // The filter envelope follows the cutoff, so Pad(1100) opens by 550 and Pad(700) by 350, and a
  // darker pad keeps the same shape.
  Tone t;
  t.wave = Wave::Saw;
  t.unison = true;
  t.detuneCents = 14.0f;
  t.spread = 0.7f;
  t.attack = 0.3f;
  t.decay = 0.8f;
  t.sustain = 0.7f;
  t.release = 0.5f;
  t.cutoff = cutoff;
  t.cutoffEnv = cutoff * 0.5f;
  t.filterDecay = 1.5f;
  t.gain = gain;
  return t;
}

// A ratio of 1 modulates the sine at its own pitch, which keeps the overtones harmonic; the
// modulation fades while the note sounds, so the strike is brighter than the tail.
Tone ElectricPiano(float gain) {
  Tone t;
  t.wave = Wave::Sine;
  t.fmRatio = 1.0f;
  t.fmIndex = 1.3f;
  t.fmDecay = 2.5f;
  t.attack = 0.003f;
  t.decay = 0.9f;
  t.sustain = 0.35f;
  t.release = 0.35f;
  t.gain = gain;
  return t;
}

Tone Bell(float decay, float gain) {
  Tone t;
  t.wave = Wave::Sine;
  t.fmRatio = 2.0f;
  t.fmIndex = 1.2f;
  t.fmDecay = 8.0f;
  t.attack = 0.002f;
  t.decay = decay;
  t.sustain = 0.0f;
  t.release = 0.1f;
  t.gain = gain;
  return t;
}

// ---- the menu theme ----

SoundBank::Rendered MenuTheme() {
  const Bars bars{0.6f};  // 100 bpm
  // Eight bars of four beats at 0.6 s make 19.2 s, the exact length of the loop. The chords below
  // take four bars, so they go round twice.
  Synth s(bars.At(8, 0), true, 101);
  const std::array<Chord, 4> chords{{{53, 57, 60, 64}, {52, 55, 59, 62}, {50, 53, 57, 60}, {48, 52, 55, 59}}};
  const std::array<float, 4> roots{41, 40, 38, 36};

  Tone keys = ElectricPiano(0.085f);
  Tone bass;
  bass.wave = Wave::Triangle;
  bass.sub = 0.5f;
  bass.attack = 0.005f;
  bass.decay = 0.4f;
  bass.sustain = 0.6f;
  bass.release = 0.1f;
  bass.cutoff = 900.0f;
  bass.gain = 0.3f;
  for (int bar = 0; bar < 8; ++bar) {
    const Chord& c = chords[static_cast<size_t>(bar % 4)];
    const float root = roots[static_cast<size_t>(bar % 4)];
    // A lilting comp: on the one, on the and of two, and a light touch on four.
    const struct { float at, len, vel; } comp[3] = {{0.0f, 1.4f, 1.0f}, {1.5f, 0.9f, 0.8f}, {3.0f, 0.8f, 0.65f}};
    for (const auto& h : comp)
      for (size_t v = 0; v < c.size(); ++v) {
        // The four voices spread from -0.3 to 0.3 and start 4 ms apart, the last 12 ms late, so
        // the chord is rolled a little rather than struck as one block.
        keys.pan = -0.3f + 0.2f * static_cast<float>(v);
        s.Note(keys, bars.At(bar, h.at) + 0.004f * static_cast<float>(v), bars.Beats(h.len), c[v], h.vel);
      }
    s.Note(bass, bars.At(bar, 0.0f), bars.Beats(1.4f), root);
    s.Note(bass, bars.At(bar, 2.5f), bars.Beats(0.4f), root + 7.0f, 0.7f);
    s.Note(bass, bars.At(bar, 3.0f), bars.Beats(0.9f), root, 0.85f);

    s.Kick(bars.At(bar, 0.0f), 0.5f, 120.0f, 45.0f, 0.3f);
    s.Kick(bars.At(bar, 2.5f), 0.35f, 120.0f, 45.0f, 0.3f);
    s.Snare(bars.At(bar, 1.0f), 0.16f, 0.7f, 0.07f, 0.1f);
    s.Snare(bars.At(bar, 3.0f), 0.16f, 0.7f, 0.07f, 0.1f);
    for (int e = 0; e < 8; ++e)
      s.Hat(bars.At(bar, 0.5f * static_cast<float>(e)), e % 2 ? 0.11f : 0.06f, 0.03f, 0.3f);
  }

  // A bell answers the chords in the first half; a flute sings the second.
  Tone bell = Bell(0.9f, 0.1f);
  bell.pan = 0.35f;
  const struct { int bar; float at, len, midi; } bells[] = {
      {0, 0, 2, 88}, {0, 2, 2, 84}, {1, 0, 2, 83}, {1, 2, 2, 79},
      {2, 0, 2, 81}, {2, 2, 2, 77}, {3, 0, 2, 76}, {3, 2, 2, 79}};
  for (const auto& n : bells) s.Note(bell, bars.At(n.bar, n.at), bars.Beats(n.len), n.midi);

  Tone flute;
  flute.wave = Wave::Triangle;
  flute.attack = 0.04f;
  flute.decay = 0.3f;
  flute.sustain = 0.8f;
  flute.release = 0.15f;
  flute.vibratoHz = 5.0f;
  flute.vibratoCents = 18.0f;
  flute.vibratoDelay = 0.2f;
  flute.cutoff = 3000.0f;
  flute.gain = 0.16f;
  flute.pan = -0.15f;
  const struct { int bar; float at, len, midi; } tune[] = {
      {4, 0, 1.5f, 81}, {4, 1.5f, 0.5f, 79}, {4, 2, 1, 77}, {4, 3, 1, 76},
      {5, 0, 1.5f, 79}, {5, 1.5f, 0.5f, 76}, {5, 2, 1, 74}, {5, 3, 1, 71},
      {6, 0, 1, 77},    {6, 1, 0.5f, 76},    {6, 1.5f, 0.5f, 74}, {6, 2, 1, 72}, {6, 3, 1, 74},
      {7, 0, 2.5f, 76}, {7, 2.5f, 0.5f, 74}, {7, 3, 1, 72}};
  // Each note is cut to 95% of its length, so a one-beat note lasts 0.57 s of its 0.6 s and the
  // tune stays articulated.
  for (const auto& n : tune) s.Note(flute, bars.At(n.bar, n.at), bars.Beats(n.len) * 0.95f, n.midi);

  s.Reverb(0.6f, 0.5f, 0.3f);
  // Normalizing comes after the reverb because the reverb changes the peak; Stereo then has
  // nothing left to scale, hence its gain of 1.
  s.Normalize(0.9f);
  return Stereo(s, 1.0f);
}

// ---- the run theme's layers ----

constexpr float kRunBeatSeconds = 0.48f;  // 125 bpm
// The triads leave the fourth voice at 0, which is an empty slot and not a note to play, so loops
// over these chords stop at three. Inversions keep the voices close: the F chord is 57, 60, 65
// instead of starting on its root.
const std::array<Chord, 4> kRunProgression{{{57, 60, 64, 0}, {57, 60, 65, 0}, {55, 60, 64, 0}, {55, 59, 62, 0}}};
const std::array<float, 4> kRunRoots{45, 41, 48, 43};  // A F C G
// The layers' own levels are authored to add up; this trim brings their sum to a peak of
// about 0.9 (measured on the rendered layers).
constexpr float kRunTrim = 0.8f;

// There is no Normalize here or in the other run layers: raising each one to its own peak would
// undo the balance between them, so they share kRunTrim.
SoundBank::Rendered RunBeat() {
  const Bars bars{kRunBeatSeconds};
  Synth s(bars.At(8, 0), true, 201);
  Tone bass;
  bass.wave = Wave::Saw;
  bass.sub = 0.6f;
  bass.cutoff = 380.0f;
  bass.cutoffEnv = 1400.0f;
  bass.filterDecay = 14.0f;
  bass.resonance = 0.3f;
  bass.attack = 0.003f;
  bass.decay = 0.15f;
  bass.sustain = 0.5f;
  bass.release = 0.04f;
  bass.gain = 0.3f;
  // Eighths on the root, with octave jumps for drive.
  const float pattern[8] = {0, 0, 12, 0, 0, 12, 0, 7};
  for (int bar = 0; bar < 8; ++bar) {
    const float root = kRunRoots[static_cast<size_t>(bar % 4)];
    for (int k = 0; k < 4; ++k) s.Kick(bars.At(bar, static_cast<float>(k)), 0.85f);
    for (int k : {1, 3}) {
      s.Clap(bars.At(bar, static_cast<float>(k)), 0.3f, 0.05f);
      s.Snare(bars.At(bar, static_cast<float>(k)), 0.3f, 0.4f);
    }
    for (int e = 0; e < 8; ++e)
      s.Hat(bars.At(bar, 0.5f * static_cast<float>(e)), e % 2 ? 0.2f : 0.07f, 0.035f, 0.25f);
    // Over the A root 45 the bar reads 45 45 57 45 45 57 45 52. Notes last 0.42 beats of a
    // half-beat slot, about 0.20 s of 0.24 s, which leaves a gap before the next.
    for (int e = 0; e < 8; ++e)
      s.Note(bass, bars.At(bar, 0.5f * static_cast<float>(e)), bars.Beats(0.42f), root + pattern[e],
             e % 2 ? 0.8f : 1.0f);
  }
  // A snare roll into the loop's start.
  for (int i = 0; i < 4; ++i) s.Snare(bars.At(7, 3.0f + 0.25f * static_cast<float>(i)), 0.12f + 0.05f * i, 0.3f);
  return Stereo(s, kRunTrim);
}

// The night street's first layer in place of RunBeat: the same tempo, length and chords,
// so the other layers sit on it as they do on the day's, but laid back: a syncopated soft
// kick, a rim on two and four, swung hats with a shaker, and a round walking bass.
SoundBank::Rendered NightBeat() {
  const Bars bars{kRunBeatSeconds};
  Synth s(bars.At(8, 0), true, 206);
  Tone bass;
  bass.wave = Wave::Triangle;
  bass.sub = 0.5f;
  bass.cutoff = 900.0f;
  bass.attack = 0.006f;
  bass.decay = 0.3f;
  bass.sustain = 0.55f;
  bass.release = 0.08f;
  bass.gain = 0.42f;
  // Root, fifth, octave, seventh: a walk across each bar.
  const struct {
    float at, len, step;
  } walk[] = {{0.0f, 1.3f, 0}, {1.5f, 0.9f, 7}, {2.5f, 0.45f, 12}, {3.0f, 0.9f, 10}};
  for (int bar = 0; bar < 8; ++bar) {
    const float root = kRunRoots[static_cast<size_t>(bar % 4)];
    s.Kick(bars.At(bar, 0.0f), 0.7f, 120.0f, 45.0f, 0.38f);
    s.Kick(bars.At(bar, 2.5f), 0.5f, 120.0f, 45.0f, 0.3f);
    for (int k : {1, 3}) s.Snare(bars.At(bar, static_cast<float>(k)), 0.16f, 0.6f, 0.07f, 0.1f);
    for (int b = 0; b < 4; ++b) {
      // Swung eighths: the off-beat lands two thirds of the way through the beat.
      s.Hat(bars.At(bar, static_cast<float>(b)), 0.09f, 0.03f, -0.25f);
      // At 0.48 s a beat the off-beat falls 0.32 s in, with the shaker a third of the way through
      // at 0.16 s. The last off-beat of the bar is held longer, 0.2 against 0.03, and leads into
      // the next bar.
      s.Hat(bars.At(bar, static_cast<float>(b) + 0.667f), 0.14f, b == 3 ? 0.2f : 0.03f, -0.25f);
      s.Shaker(bars.At(bar, static_cast<float>(b) + 0.333f), 0.05f, 0.35f);
    }
    // Over root 45 the walk is 45, 52, 57, 55. Comparing w.at with 0 is exact because it is a
    // literal from the table, and it gives the downbeat the full strength.
    for (const auto& w : walk) s.Note(bass, bars.At(bar, w.at), bars.Beats(w.len), root + w.step, w.at == 0.0f ? 1.0f : 0.8f);
  }
  s.Reverb(0.35f, 0.6f, 0.12f);
  return Stereo(s, kRunTrim);
}

SoundBank::Rendered RunChords() {
  const Bars bars{kRunBeatSeconds};
  Synth s(bars.At(8, 0), true, 202);
  Tone pad = Pad(1100.0f, 0.11f);
  Tone stab;
  stab.wave = Wave::Square;
  stab.pulseWidth = 0.35f;
  stab.cutoff = 1800.0f;
  stab.cutoffEnv = 2500.0f;
  stab.filterDecay = 18.0f;
  stab.attack = 0.002f;
  stab.decay = 0.08f;
  stab.sustain = 0.2f;
  stab.release = 0.05f;
  stab.gain = 0.07f;
  for (int bar = 0; bar < 8; ++bar) {
    const Chord& c = kRunProgression[static_cast<size_t>(bar % 4)];
    // Held for 3.9 of the bar's 4 beats, so the chord lets go just before the next one enters.
    for (int v = 0; v < 3; ++v) s.Note(pad, bars.At(bar, 0.0f), bars.Beats(3.9f), c[static_cast<size_t>(v)]);
    for (int k = 0; k < 4; ++k) {
      stab.pan = k % 2 ? 0.35f : -0.35f;
      for (int v = 0; v < 3; ++v)
        s.Note(stab, bars.At(bar, static_cast<float>(k) + 0.5f), bars.Beats(0.25f), c[static_cast<size_t>(v)] + 12.0f);
    }
  }
  s.Reverb(0.5f, 0.5f, 0.2f);
  return Stereo(s, kRunTrim);
}

SoundBank::Rendered RunLead() {
  const Bars bars{kRunBeatSeconds};
  Synth s(bars.At(8, 0), true, 203);
  Tone lead;
  lead.wave = Wave::Square;
  lead.pulseWidth = 0.42f;
  lead.cutoff = 2400.0f;
  lead.cutoffEnv = 1800.0f;
  lead.filterDecay = 6.0f;
  lead.attack = 0.01f;
  lead.decay = 0.25f;
  lead.sustain = 0.6f;
  lead.release = 0.08f;
  lead.vibratoHz = 5.5f;
  lead.vibratoCents = 14.0f;
  lead.vibratoDelay = 0.18f;
  lead.gain = 0.17f;
  // (beat from the loop's start, length in beats, note): A minor over Am F C G.
  const struct { float at, len, midi; } tune[] = {
      {0, 1, 76},     {1, 0.5f, 72},  {1.5f, 0.5f, 74}, {2, 1, 76},     {3, 0.5f, 79},  {3.5f, 0.5f, 76},
      {4, 1.5f, 81},  {5.5f, 0.5f, 79}, {6, 1, 77},     {7, 1, 76},
      {8, 0.5f, 76},  {8.5f, 0.5f, 79}, {9, 1, 84},     {10, 0.5f, 83}, {10.5f, 0.5f, 79}, {11, 1, 76},
      {12, 1.5f, 74}, {13.5f, 0.5f, 76}, {14, 1, 74},   {15, 1, 71},
      {16, 1, 76},    {17, 0.5f, 72}, {17.5f, 0.5f, 74}, {18, 1, 76},   {19, 1, 81},
      {20, 1.5f, 84}, {21.5f, 0.5f, 81}, {22, 1, 79},   {23, 1, 77},
      {24, 1, 76},    {25, 0.5f, 79}, {25.5f, 0.5f, 76}, {26, 1, 72},   {27, 1, 74},
      {28, 1, 71},    {29, 1, 74},    {30, 1.5f, 79}};
  // Times here count from the loop's start, so Beats is used and not At. The last note begins at
  // beat 30 and lasts up to 1.5 beats, ending before beat 32 where the loop restarts.
  for (const auto& n : tune) s.Note(lead, bars.Beats(n.at), bars.Beats(n.len) * 0.9f, n.midi);
  // Three quarters of a beat is 0.36 s, so the echoes land on sixteenths between the tune's
  // eighths. The echo runs before the reverb, which then covers both.
  s.Delay(bars.Beats(0.75f), 0.3f, 0.28f);
  s.Reverb(0.4f, 0.5f, 0.12f);
  return Stereo(s, kRunTrim);
}

SoundBank::Rendered RunSparkle() {
  const Bars bars{kRunBeatSeconds};
  Synth s(bars.At(8, 0), true, 204);
  Tone bell = Bell(0.12f, 0.1f);
  bell.fmIndex = 1.0f;
  const int pattern[16] = {0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 2, 1, 0, 1, 2, 3};
  for (int bar = 0; bar < 8; ++bar) {
    const Chord& c = kRunProgression[static_cast<size_t>(bar % 4)];
    // The chord's fourth voice is 0, so the top step is the first voice two octaves up. For the
    // opening chord 57, 60, 64 this gives 69, 72, 76, 81.
    const float arp[4] = {c[0] + 12.0f, c[1] + 12.0f, c[2] + 12.0f, c[0] + 24.0f};
    for (int i = 0; i < 16; ++i) {
      bell.pan = i % 2 ? 0.5f : -0.5f;
      const float at = bars.At(bar, 0.25f * static_cast<float>(i));
      s.Note(bell, at, bars.Beats(0.2f), arp[pattern[i]], i % 4 == 0 ? 1.0f : 0.7f);
      s.Shaker(at, i % 2 ? 0.1f : 0.06f, 0.3f);
    }
    for (int k : {1, 3}) s.Hat(bars.At(bar, static_cast<float>(k) + 0.5f), 0.08f, 0.22f, -0.3f);
  }
  s.Hat(0.0f, 0.14f, 0.9f, 0.0f);  // a cymbal at the top of the loop
  s.Reverb(0.5f, 0.4f, 0.2f);
  return Stereo(s, kRunTrim);
}

// ---- the game-over theme ----

SoundBank::Rendered GameOverTheme() {
  const Bars bars{0.75f};  // 80 bpm
  // Four bars at 0.75 s a beat make 12 s. Here the chords pass once, one to a bar, so the bar
  // number indexes them directly without a remainder.
  Synth s(bars.At(4, 0), true, 301);
  const std::array<Chord, 4> chords{{{57, 60, 64, 0}, {53, 57, 60, 0}, {50, 53, 57, 0}, {52, 55, 59, 0}}};
  const std::array<float, 4> roots{45, 41, 38, 40};

  // The sting: three bells falling onto a low A minor chord.
  Tone bell = Bell(1.2f, 0.22f);
  s.Note(bell, bars.At(0, 0.0f), bars.Beats(0.5f), 76.0f);
  s.Note(bell, bars.At(0, 0.5f), bars.Beats(0.5f), 72.0f);
  s.Note(bell, bars.At(0, 1.0f), bars.Beats(2.0f), 69.0f);
  Tone keys = ElectricPiano(0.12f);
  for (float n : {45.0f, 57.0f, 60.0f, 64.0f}) s.Note(keys, bars.At(0, 0.0f), bars.Beats(3.0f), n);

  Tone pad = Pad(700.0f, 0.06f);
  pad.attack = 0.8f;
  pad.sustain = 0.8f;
  pad.release = 1.0f;
  Tone bass;
  bass.wave = Wave::Sine;
  bass.attack = 0.05f;
  bass.decay = 1.0f;
  bass.sustain = 0.7f;
  bass.release = 0.6f;
  bass.gain = 0.25f;
  for (int bar = 0; bar < 4; ++bar) {
    const Chord& c = chords[static_cast<size_t>(bar)];
    for (int v = 0; v < 3; ++v) s.Note(pad, bars.At(bar, 0.0f), bars.Beats(3.8f), c[static_cast<size_t>(v)]);
    // An octave below the listed root, so the first bar's 45 sounds as 33.
    s.Note(bass, bars.At(bar, 0.0f), bars.Beats(3.6f), roots[static_cast<size_t>(bar)] - 12.0f);
  }
  Tone lone = Bell(1.5f, 0.12f);
  lone.pan = 0.3f;
  s.Note(lone, bars.At(2, 0.0f), bars.Beats(1.5f), 74.0f);
  s.Note(lone, bars.At(2, 2.0f), bars.Beats(1.5f), 72.0f);
  s.Note(lone, bars.At(3, 0.0f), bars.Beats(2.5f), 71.0f);
  s.Reverb(0.75f, 0.5f, 0.35f);
  s.Normalize(0.9f);
  return Stereo(s, 1.0f);
}

// ---- the recipe table ----

SoundRecipe kMenuTheme{"MenuTheme", &MenuTheme};
// A recipe holds the address of its render function, so building these objects renders nothing.
SoundRecipe kRunBeat{"RunBeat", &RunBeat};
SoundRecipe kRunChords{"RunChords", &RunChords};
SoundRecipe kRunLead{"RunLead", &RunLead};
SoundRecipe kRunSparkle{"RunSparkle", &RunSparkle};
SoundRecipe kGameOverTheme{"GameOverTheme", &GameOverTheme};
SoundRecipe kNightBeat{"NightBeat", &NightBeat};

// The night beat right after the day's: the runner scene takes both when it is built.
const std::array<SoundRecipe*, 7> kAll{&kMenuTheme, &kRunBeat,    &kNightBeat,    &kRunChords,
                                       &kRunLead,   &kRunSparkle, &kGameOverTheme};
// Indexed by layer number, so the order is part of RunLayer's meaning. The night beat stands
// outside: it replaces layer 0 and has a method of its own.
const std::array<SoundRecipe*, GameMusic::kRunLayers> kLayers{&kRunBeat, &kRunChords, &kRunLead, &kRunSparkle};

}  // namespace

engine::AudioClipPtr GameMusic::MenuTheme() { return SoundBank::Clip(kMenuTheme); }

engine::AudioClipPtr GameMusic::RunLayer(int layer) {
  // Layers run from 0 to 3; a negative number or 4 would read outside kLayers, so both give null
  // before the index is formed.
  if (layer < 0 || layer >= kRunLayers) return nullptr;
  return SoundBank::Clip(*kLayers[static_cast<size_t>(layer)]);
}

engine::AudioClipPtr GameMusic::MenuThemeIfReady() { return SoundBank::ClipIfReady(kMenuTheme); }

engine::AudioClipPtr GameMusic::RunLayerIfReady(int layer) {
  if (layer < 0 || layer >= kRunLayers) return nullptr;
  return SoundBank::ClipIfReady(*kLayers[static_cast<size_t>(layer)]);
}

engine::AudioClipPtr GameMusic::GameOverTheme() { return SoundBank::Clip(kGameOverTheme); }

engine::AudioClipPtr GameMusic::NightBeat() { return SoundBank::Clip(kNightBeat); }

// The view points at a static array, so it stays valid while the program runs; GameAudio counts on
// the menu theme being its first entry.
std::span<SoundRecipe* const> GameMusic::All() { return kAll; }
