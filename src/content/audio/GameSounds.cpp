/*
 * Renders the short effects and the power-up and obstacle loops, then hands them out as mono
 * clips. A render function sets its length with the Synth it creates, layers tones, drums or
 * noise, and ends in Finish, which sets the loudness and packs the samples. Recipes tie the
 * functions to SoundBank, which the GameSounds methods ask for clips. One-shots and loops follow
 * different rules: a one-shot is given room for its tail and gets faded edges, while a loop needs
 * whole cycles and an even spacing of hits across the point where it repeats.
 */
#include "content/audio/GameSounds.h"

// Sections: shared instruments; the character; pickups and power-ups; the track; screens;
// the recipe table.

#include <array>
#include <cmath>

#include "content/audio/SoundBank.h"
#include "content/audio/Synth.h"

using Tone = Synth::Tone;
using Wave = Synth::Wave;

namespace {

// Every effect's level, on top of its own: room for a handful of them at once over the
// music (a magnet pulls fishbones in quick succession) without reaching full scale.
constexpr float kEffectsTrim = 0.8f;

// The peak is the caller's level before the shared trim: a jump at 0.5 comes out at 0.4. Fading
// comes first, so the peak is measured on the samples that remain. A loop is not faded, since the
// dip would be heard at each repeat.
SoundBank::Rendered Finish(Synth& s, float peak) {
  if (!s.loop()) s.FadeEdges(0.002f, 0.01f);
  s.Normalize(peak * kEffectsTrim);
  SoundBank::Rendered r;
  r.samples = s.Samples(true);
  r.channels = 1;
  r.rate = Synth::kRate;
  return r;
}

// ---- shared instruments ----

// A glassy bell: a sine phase-modulated at twice its pitch, the brightness dying first.
Tone Bell(float decay, float gain = 0.4f) {
  Tone t;
  t.wave = Wave::Sine;
  t.fmRatio = 2.0f;
  t.fmIndex = 1.6f;
  t.fmDecay = 14.0f;
  t.attack = 0.002f;
  t.decay = decay;
  t.sustain = 0.0f;
  t.release = 0.05f;
  t.gain = gain;
  return t;
}

// A chiptune-like square lead, softened by a low-pass that opens at the attack.
Tone Chip(float pulse, float cutoff, float gain = 0.3f) {
  Tone t;
  t.wave = Wave::Square;
  t.pulseWidth = pulse;
  t.cutoff = cutoff;
  t.cutoffEnv = cutoff;
  t.filterDecay = 12.0f;
  t.attack = 0.003f;
  t.decay = 0.12f;
  t.sustain = 0.5f;
  t.release = 0.04f;
  t.gain = gain;
  return t;
}

// A steady tone for loops: no envelope to speak of, so whole cycles join without a seam.
Tone Steady(Wave wave, float gain, float cutoff = 16000.0f) {
  Tone t;
  t.wave = wave;
  t.attack = 0.002f;
  t.decay = 1.0f;
  t.sustain = 1.0f;
  t.release = 0.002f;
  t.cutoff = cutoff;
  t.gain = gain;
  return t;
}

// ---- the character ----

SoundBank::Rendered RenderJump(float pitch, float speed) {
  // Pitch is in semitones and speed divides the lengths. The raccoon's 5 and 1.25 turn 0.32 s into
  // 0.256 s and the 67 to 79 sweep into 72 to 84.
  Synth s(0.32f / speed, false, 11);
  Tone body = Chip(0.3f, 2600.0f, 0.5f);
  body.decay = 0.1f / speed;
  body.sustain = 0.25f;
  s.Sweep(body, 0.0f, 0.13f / speed, 67.0f + pitch, 79.0f + pitch);
  Tone air = Steady(Wave::Sine, 0.25f);
  air.attack = 0.004f;
  air.decay = 0.08f;
  air.sustain = 0.0f;
  s.Sweep(air, 0.0f, 0.12f / speed, 79.0f + pitch, 91.0f + pitch);
  s.NoiseSweep(0.0f, 0.1f / speed, 900.0f, 3200.0f, 0.12f, 1.0f);
  return Finish(s, 0.5f);
}

SoundBank::Rendered RenderHit(float pitch) {
  Synth s(0.45f, false, 12);
  s.Kick(0.0f, 1.0f, 130.0f, 42.0f, 0.3f);
  s.Snare(0.0f, 0.5f, 0.5f, 0.18f);
  Tone bonk = Chip(0.5f, 900.0f, 0.4f);
  bonk.decay = 0.08f;
  bonk.sustain = 0.2f;
  bonk.release = 0.08f;
  // Pitch reaches only this falling tone, an octave from 55 to 43, or 60 to 48 for the raccoon.
  // The kick and snare are the same for both.
  s.Sweep(bonk, 0.005f, 0.14f, 55.0f + pitch, 43.0f + pitch);
  return Finish(s, 0.6f);
}

SoundBank::Rendered RenderDeath(float pitch, float speed) {
  Synth s(1.5f / speed, false, 13);
  s.Kick(0.0f, 0.9f, 110.0f, 38.0f, 0.35f);
  Tone wail;
  wail.wave = Wave::Triangle;
  wail.attack = 0.01f;
  wail.decay = 0.3f;
  wail.sustain = 0.7f;
  wail.release = 0.12f;
  wail.vibratoHz = 6.0f;
  wail.vibratoCents = 35.0f;
  wail.vibratoDelay = 0.05f;
  wail.gain = 0.55f;
  Tone edge = Chip(0.25f, 1500.0f, 0.16f);
  edge.sustain = 0.6f;
  const float step = 0.17f / speed;
  // Down the A minor chord: E, C, then a long sinking A.
  const float notes[3] = {64.0f, 60.0f, 57.0f};
  // At speed 1 the notes start at 0.08, 0.25 and 0.42 s and the last ends at 0.92 s, which leaves
  // the rest of the 1.5 s for the reverb. The 0.08 s lead-in isn't divided by speed.
  for (int i = 0; i < 3; ++i) {
    const float len = i == 2 ? 0.5f / speed : step * 0.9f;
    const float at = 0.08f + step * static_cast<float>(i);
    if (i < 2) {
      s.Note(wail, at, len, notes[i] + pitch);
      s.Note(edge, at, len, notes[i] + pitch + 12.0f);
    } else {
      s.Sweep(wail, at, len, notes[i] + pitch, notes[i] + pitch - 2.0f);
      s.Sweep(edge, at, len, notes[i] + pitch + 12.0f, notes[i] + pitch + 10.0f);
    }
  }
  s.Reverb(0.4f, 0.5f, 0.15f);
  return Finish(s, 0.55f);
}

SoundBank::Rendered Jump() { return RenderJump(0.0f, 1.0f); }
// The raccoon versions share the render code and differ in pitch and, where it is taken, speed, so
// an edit to a Render function changes both characters.
SoundBank::Rendered RaccoonJump() { return RenderJump(5.0f, 1.25f); }
SoundBank::Rendered Hit() { return RenderHit(0.0f); }
SoundBank::Rendered RaccoonHit() { return RenderHit(5.0f); }
SoundBank::Rendered Death() { return RenderDeath(0.0f, 1.0f); }
SoundBank::Rendered RaccoonDeath() { return RenderDeath(5.0f, 1.2f); }

SoundBank::Rendered Slide() {
  Synth s(0.48f, false, 14);
  s.NoiseSweep(0.0f, 0.28f, 3600.0f, 650.0f, 0.8f, 0.8f);
  // Steady is made for loops; taking its sustain to 0 and shortening the decay turns it into a
  // brief thump. Without that it would hold for the whole 0.1 s sweep.
  Tone thud = Steady(Wave::Sine, 0.35f);
  thud.attack = 0.005f;
  thud.decay = 0.08f;
  thud.sustain = 0.0f;
  s.Sweep(thud, 0.0f, 0.1f, 40.0f, 33.0f);
  return Finish(s, 0.42f);
}

SoundBank::Rendered LaneChange() {
  Synth s(0.28f, false, 15);
  s.NoiseSweep(0.0f, 0.09f, 1200.0f, 4200.0f, 0.8f, 1.5f);
  Tone blip = Steady(Wave::Triangle, 0.12f);
  blip.attack = 0.003f;
  blip.decay = 0.05f;
  blip.sustain = 0.0f;
  s.Sweep(blip, 0.0f, 0.06f, 72.0f, 79.0f);
  return Finish(s, 0.3f);
}

// ---- pickups and power-ups ----

SoundBank::Rendered Fishbone() {
  // Heard many times a second in a line of fishbones (and more under a magnet): short and
  // a step under the other effects.
  Synth s(0.2f, false, 21);
  Tone bell = Bell(0.06f, 0.5f);
  Tone tip = Chip(0.25f, 5000.0f, 0.12f);
  tip.decay = 0.04f;
  tip.sustain = 0.0f;
  s.Note(bell, 0.0f, 0.04f, 83.0f);  // B5
  s.Note(tip, 0.0f, 0.04f, 83.0f);
  // Changed between the two pairs of notes, so the first bell stops short at 0.06 and the second
  // rings a little longer.
  bell.decay = 0.09f;
  s.Note(bell, 0.045f, 0.1f, 88.0f);  // E6
  s.Note(tip, 0.045f, 0.06f, 88.0f);
  return Finish(s, 0.3f);
}

SoundBank::Rendered Premium() {
  Synth s(0.85f, false, 22);
  Tone bell = Bell(0.35f, 0.45f);
  bell.fmRatio = 3.0f;
  const float notes[4] = {84.0f, 88.0f, 91.0f, 96.0f};  // C E G C, up an octave
  // Starts are 0.06 s apart and the strengths climb 0.7, 0.8, 0.9, 1.0. The last bell begins at
  // 0.18 s, which leaves two thirds of a second for its ring and the reverb.
  for (int i = 0; i < 4; ++i) s.Note(bell, 0.06f * static_cast<float>(i), 0.3f, notes[i], 0.7f + 0.1f * i);
  for (int i = 0; i < 6; ++i) s.Hat(0.05f + 0.07f * static_cast<float>(i), 0.06f, 0.08f, i % 2 ? 0.5f : -0.5f);
  s.Reverb(0.55f, 0.3f, 0.25f);
  return Finish(s, 0.45f);
}

SoundBank::Rendered PowerUpUse() {
  Synth s(0.5f, false, 23);
  Tone lead = Chip(0.5f, 3500.0f, 0.35f);
  const float notes[4] = {67.0f, 72.0f, 76.0f, 79.0f};  // G C E G
  for (int i = 0; i < 4; ++i)
    s.Note(lead, 0.045f * static_cast<float>(i), i == 3 ? 0.22f : 0.04f, notes[i]);
  s.NoiseSweep(0.0f, 0.16f, 1500.0f, 6000.0f, 0.15f, 1.2f);
  s.Reverb(0.4f, 0.4f, 0.15f);
  return Finish(s, 0.45f);
}

SoundBank::Rendered MagnetLoop() {
  // Whole cycles in one second: 110 and 114 Hz beat four times, the rest are multiples.
  Synth s(1.0f, true, 24);
  const float a2 = 45.0f;  // 110 Hz
  // Converts a frequency to a fractional note: twelve times the base-2 logarithm of the ratio is
  // the distance in semitones, here about 0.62, so the note is 45.62. Rounding it to a whole note
  // would break the whole-cycle count and leave a jump at the seam.
  const float beat = a2 + 12.0f * std::log2(114.0f / 110.0f);
  s.Note(Steady(Wave::Sine, 0.35f), 0.0f, 1.0f, a2);
  s.Note(Steady(Wave::Sine, 0.3f), 0.0f, 1.0f, beat);
  s.Note(Steady(Wave::Saw, 0.12f, 700.0f), 0.0f, 1.0f, a2 + 12.0f);
  s.Note(Steady(Wave::Triangle, 0.05f), 0.0f, 1.0f, a2 + 24.0f);
  return Finish(s, 0.16f);
}

SoundBank::Rendered DoublerLoop() {
  Synth s(1.0f, true, 25);
  Tone pluck = Bell(0.12f, 0.4f);
  pluck.fmRatio = 1.0f;
  pluck.fmIndex = 2.0f;
  const float notes[4] = {76.0f, 79.0f, 81.0f, 84.0f};  // E G A C
  // Plucks fall on the quarters of the second and the shakers halfway between, so the last shaker
  // at 0.875 s is followed by the next round's first pluck after the same 0.125 s.
  for (int i = 0; i < 4; ++i) s.Note(pluck, 0.25f * static_cast<float>(i), 0.1f, notes[i]);
  for (int i = 0; i < 4; ++i) s.Shaker(0.125f + 0.25f * static_cast<float>(i), 0.1f, i % 2 ? 0.4f : -0.4f);
  return Finish(s, 0.28f);
}

SoundBank::Rendered InvincibleLoop() {
  Synth s(0.8f, true, 26);
  Tone twinkle = Bell(0.09f, 0.35f);
  twinkle.fmRatio = 3.0f;
  const float notes[2] = {88.0f, 93.0f};  // E6, A6
  // Eight notes of 0.1 s fill the 0.8 s loop. The count has to stay even, or the same note would
  // sound twice running where the loop restarts.
  for (int i = 0; i < 8; ++i) {
    twinkle.pan = i % 2 ? 0.45f : -0.45f;
    s.Note(twinkle, 0.1f * static_cast<float>(i), 0.05f, notes[i % 2]);
  }
  // A3 = 220 Hz and A4 = 440 Hz: whole cycles in 0.8 s, under the bells.
  s.Note(Steady(Wave::Triangle, 0.06f), 0.0f, 0.8f, 57.0f);
  // 440 Hz for 0.8 s is 352 cycles, and the 220 Hz tone makes 176. A change of the loop's length
  // has to keep both whole.
  s.Note(Steady(Wave::Triangle, 0.04f), 0.0f, 0.8f, 69.0f);
  return Finish(s, 0.25f);
}

SoundBank::Rendered LifeJingle() {
  Synth s(1.0f, false, 27);
  Tone lead = Chip(0.5f, 4000.0f, 0.35f);
  const float notes[5] = {72.0f, 76.0f, 79.0f, 84.0f, 88.0f};  // C E G C E
  for (int i = 0; i < 4; ++i) s.Note(lead, 0.08f * static_cast<float>(i), 0.07f, notes[i]);
  // Set after the run of short notes, so the vibrato and longer release belong to the held E
  // alone. It starts at 0.32 s, right where a fifth 0.08 s step would fall.
  lead.vibratoHz = 6.0f;
  lead.vibratoCents = 20.0f;
  lead.vibratoDelay = 0.08f;
  lead.release = 0.15f;
  s.Note(lead, 0.32f, 0.38f, notes[4]);
  Tone bell = Bell(0.4f, 0.25f);
  s.Note(bell, 0.32f, 0.3f, 84.0f);
  s.Note(bell, 0.32f, 0.3f, 91.0f);
  s.Reverb(0.45f, 0.4f, 0.2f);
  return Finish(s, 0.45f);
}

// ---- the track ----

SoundBank::Rendered Crash() {
  Synth s(0.5f, false, 31);
  s.Kick(0.0f, 0.8f, 95.0f, 40.0f, 0.3f);
  s.Snare(0.0f, 0.9f, 0.2f, 0.3f);
  s.Hat(0.0f, 0.5f, 0.3f);
  // The metal ring: a bell at an uneven ratio.
  Tone ring = Bell(0.3f, 0.2f);
  ring.fmRatio = 1.41f;
  ring.fmIndex = 3.0f;
  s.Note(ring, 0.0f, 0.2f, 62.0f);
  return Finish(s, 0.55f);
}

SoundBank::Rendered Rumble() {
  Synth s(1.0f, true, 32);
  // 55, 61 and 110 Hz: whole cycles in one second, beating six times.
  s.Note(Steady(Wave::Saw, 0.3f, 260.0f), 0.0f, 1.0f, 33.0f);
  // 61 Hz lies about 1.79 semitones above 55 Hz, so the note is 34.79.
  s.Note(Steady(Wave::Sine, 0.35f), 0.0f, 1.0f, 33.0f + 12.0f * std::log2(61.0f / 55.0f));
  s.Note(Steady(Wave::Triangle, 0.12f, 500.0f), 0.0f, 1.0f, 45.0f);
  for (int i = 0; i < 8; ++i) s.Snare(0.125f * static_cast<float>(i), 0.05f, 0.0f, 0.1f);
  return Finish(s, 0.2f);
}

SoundBank::Rendered Roll() {
  Synth s(0.5f, true, 33);
  // Eight knocks a turn: the barrel's staves on the road.
  for (int i = 0; i < 8; ++i) {
    // The eighth knock starts at 0.4375 s, one step before the 0.5 s loop ends, so the rhythm runs
    // on evenly. Strong and weak alternate.
    const float at = 0.0625f * static_cast<float>(i);
    s.Kick(at, i % 2 ? 0.35f : 0.5f, 220.0f, 120.0f, 0.05f);
    s.Snare(at, 0.15f, 0.3f, 0.05f, i % 2 ? 0.2f : -0.2f);
  }
  // Tunes note 43, about 98 Hz, up to 100 Hz, which gives 50 cycles in half a second.
  s.Note(Steady(Wave::Triangle, 0.08f, 400.0f), 0.0f, 0.5f, 43.0f + 12.0f * std::log2(100.0f / 98.0f));
  return Finish(s, 0.2f);
}

// ---- screens ----

SoundBank::Rendered Click() {
  // At 0.07 s this is the shortest effect here, so the envelopes are far shorter than Steady's
  // own; the 0.02 s notes then die out before the closing 10 ms fade.
  Synth s(0.07f, false, 41);
  Tone tock = Steady(Wave::Sine, 0.5f);
  tock.attack = 0.001f;
  tock.decay = 0.018f;
  tock.sustain = 0.0f;
  tock.release = 0.01f;
  s.Sweep(tock, 0.0f, 0.02f, 88.0f, 84.0f);
  Tone body = Steady(Wave::Triangle, 0.3f);
  body.attack = 0.001f;
  body.decay = 0.025f;
  body.sustain = 0.0f;
  body.release = 0.01f;
  s.Note(body, 0.0f, 0.02f, 72.0f);
  s.Hat(0.0f, 0.15f, 0.01f);
  return Finish(s, 0.3f);
}

SoundBank::Rendered Countdown() {
  Synth s(4.0f, false, 42);
  Tone beep = Chip(0.5f, 3000.0f, 0.35f);
  beep.decay = 0.08f;
  beep.sustain = 0.6f;
  beep.release = 0.06f;
  Tone shine = Bell(0.2f, 0.2f);
  // The digits change every 1/1.5 s; the clip starts 0.5 s after the 5 shows.
  const float step = 1.0f / 1.5f;
  // The 4 appears 0.667 s after the 5, which is 0.167 s into the clip. The 3, 2 and 1 follow at
  // 0.833, 1.5 and 2.167 s, and the start signal at 2.833 s.
  const float first = step - 0.5f;
  s.Note(beep, first, 0.05f, 69.0f, 0.5f);  // 4: a soft tick
  for (int i = 1; i <= 3; ++i) {            // 3, 2, 1
    const float at = first + step * static_cast<float>(i);
    s.Note(beep, at, 0.11f, 81.0f);
    s.Note(shine, at, 0.1f, 93.0f);
  }
  const float go = first + step * 4.0f;
  // A copy, so the longer release and vibrato stay out of the digits' beep. The three voices and a
  // bell stack A and E into one chord.
  Tone go1 = beep;
  go1.release = 0.25f;
  go1.vibratoHz = 6.0f;
  go1.vibratoCents = 15.0f;
  go1.vibratoDelay = 0.1f;
  s.Note(go1, go, 0.4f, 93.0f);
  s.Note(go1, go, 0.4f, 88.0f, 0.6f);
  s.Note(go1, go, 0.4f, 81.0f, 0.6f);
  s.Note(Bell(0.5f, 0.3f), go, 0.3f, 100.0f);
  s.Reverb(0.5f, 0.4f, 0.15f);
  return Finish(s, 0.45f);
}

// ---- the recipe table ----

SoundRecipe kJump{"Jump", &Jump};
SoundRecipe kSlide{"Slide", &Slide};
SoundRecipe kLaneChange{"LaneChange", &LaneChange};
SoundRecipe kHit{"Hit", &Hit};
SoundRecipe kDeath{"Death", &Death};
SoundRecipe kRaccoonJump{"RaccoonJump", &RaccoonJump};
SoundRecipe kRaccoonHit{"RaccoonHit", &RaccoonHit};
SoundRecipe kRaccoonDeath{"RaccoonDeath", &RaccoonDeath};
SoundRecipe kFishbone{"Fishbone", &Fishbone};
SoundRecipe kPremium{"Premium", &Premium};
SoundRecipe kPowerUpUse{"PowerUpUse", &PowerUpUse};
SoundRecipe kMagnetLoop{"MagnetLoop", &MagnetLoop};
SoundRecipe kDoublerLoop{"DoublerLoop", &DoublerLoop};
SoundRecipe kInvincibleLoop{"InvincibleLoop", &InvincibleLoop};
SoundRecipe kLifeJingle{"LifeJingle", &LifeJingle};
SoundRecipe kCrash{"Crash", &Crash};
SoundRecipe kRumble{"Rumble", &Rumble};
SoundRecipe kRoll{"Roll", &Roll};
SoundRecipe kClick{"Click", &Click};
SoundRecipe kCountdown{"Countdown", &Countdown};

// The order the background renders them in: what the first screens need comes first.
const std::array<SoundRecipe*, 20> kAll{
    &kClick,     &kCountdown,   &kJump,       &kSlide,         &kLaneChange,   &kHit,     &kDeath,
    &kFishbone,  &kPremium,     &kPowerUpUse, &kMagnetLoop,    &kDoublerLoop,  &kInvincibleLoop,
    &kLifeJingle, &kCrash,      &kRumble,     &kRoll,          &kRaccoonJump,  &kRaccoonHit,
    &kRaccoonDeath};

}  // namespace

// The getters may cost time on the calling thread: a sound that isn't rendered yet is waited for
// or made on the spot.
engine::AudioClipPtr GameSounds::Jump() { return SoundBank::Clip(kJump); }
engine::AudioClipPtr GameSounds::Slide() { return SoundBank::Clip(kSlide); }
engine::AudioClipPtr GameSounds::LaneChange() { return SoundBank::Clip(kLaneChange); }
engine::AudioClipPtr GameSounds::Hit() { return SoundBank::Clip(kHit); }
engine::AudioClipPtr GameSounds::Death() { return SoundBank::Clip(kDeath); }
engine::AudioClipPtr GameSounds::RaccoonJump() { return SoundBank::Clip(kRaccoonJump); }
engine::AudioClipPtr GameSounds::RaccoonHit() { return SoundBank::Clip(kRaccoonHit); }
engine::AudioClipPtr GameSounds::RaccoonDeath() { return SoundBank::Clip(kRaccoonDeath); }
engine::AudioClipPtr GameSounds::Fishbone() { return SoundBank::Clip(kFishbone); }
engine::AudioClipPtr GameSounds::Premium() { return SoundBank::Clip(kPremium); }
engine::AudioClipPtr GameSounds::PowerUpUse() { return SoundBank::Clip(kPowerUpUse); }
engine::AudioClipPtr GameSounds::MagnetLoop() { return SoundBank::Clip(kMagnetLoop); }
engine::AudioClipPtr GameSounds::DoublerLoop() { return SoundBank::Clip(kDoublerLoop); }
engine::AudioClipPtr GameSounds::InvincibleLoop() { return SoundBank::Clip(kInvincibleLoop); }
engine::AudioClipPtr GameSounds::LifeJingle() { return SoundBank::Clip(kLifeJingle); }
engine::AudioClipPtr GameSounds::Crash() { return SoundBank::Clip(kCrash); }
engine::AudioClipPtr GameSounds::Rumble() { return SoundBank::Clip(kRumble); }
engine::AudioClipPtr GameSounds::Roll() { return SoundBank::Clip(kRoll); }
engine::AudioClipPtr GameSounds::Click() { return SoundBank::Clip(kClick); }
engine::AudioClipPtr GameSounds::Countdown() { return SoundBank::Clip(kCountdown); }

// GameAudio places these right after the menu theme, so the click, first in kAll, is the second
// entry of its list.
std::span<SoundRecipe* const> GameSounds::All() { return kAll; }
