// Audio costs: mixing blocks of many voices (what the device callback pays), the headless
// frame with sources changing every frame, and allocations in steady state (target 0).

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/detail/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/diagnostics/AllocationCounter.h"

using namespace engine;

namespace {

AudioClipPtr Tone(float hz, float seconds, int channels) {
  const int rate = 44100, n = static_cast<int>(seconds * rate);
  std::vector<float> s(static_cast<size_t>(n) * channels);
  for (int i = 0; i < n; ++i)
    for (int c = 0; c < channels; ++c)
      s[static_cast<size_t>(i) * channels + c] = 0.1f * std::sin(2 * 3.14159265f * hz * i / rate);
  return AudioClip::FromSamples("tone", std::move(s), channels, rate);
}

// `voices` looping sources at assorted pitches through a three-level group chain, mixed in
// 512-frame blocks at 48 kHz as the device would.
void BM_MixBlock(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  Engine e;
  AudioSystem& sys = AudioSystem::Get();
  sys.AttachDevice(48000);
  auto mixer = AudioMixer::Create();
  auto music = mixer->AddGroup("Music");
  auto stems = mixer->AddGroup("Stems", music.get());
  auto clip = Tone(440, 2.0f, 2);
  for (int i = 0; i < voices; ++i) {
    auto* s = GameObject::Create("src")->AddComponent<AudioSource>();
    s->clip = clip;
    s->loop = true;
    s->pitch = 0.5f + 0.03f * i;
    s->outputAudioMixerGroup = stems;
    s->Play();
  }
  sys.Flush();
  std::vector<float> out(512 * 2);
  for (int i = 0; i < 8; ++i) sys.mixerEngine().Mix(out.data(), 512);  // warm-up
  const uint64_t allocs = AllocationCounter::count();
  int64_t blocks = 0;
  for (auto _ : state) {
    sys.mixerEngine().Mix(out.data(), 512);
    benchmark::DoNotOptimize(out.data());
    ++blocks;
  }
  state.counters["allocs/block"] =
      static_cast<double>(AllocationCounter::count() - allocs) / static_cast<double>(blocks);
  // 512 frames at 48 kHz are 10.67 ms of sound: the share of real time the mix takes, in
  // percent (printed with a stray "s" unit by the rate formatting).
  state.counters["realtime%"] = benchmark::Counter(static_cast<double>(blocks) * 512.0 / 48000.0 / 100.0,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  sys.DetachDevice();
}
BENCHMARK(BM_MixBlock)->Arg(8)->Arg(32)->Arg(128);

// A headless frame of the runner's sound use: 4 music stems fading every frame, a one-shot
// every frame (pickups), a source restarted every 10 frames, a mixer level change every
// frame (settings slider).
void BM_HeadlessFrame(benchmark::State& state) {
  Engine e;
  auto mixer = AudioMixer::Create();
  auto music = mixer->AddGroup("Music");
  auto sfx = mixer->AddGroup("SFX");
  mixer->ExposeParameter("MusicVolume", music.get());
  auto stem = Tone(220, 4.0f, 2);
  auto pickup = Tone(880, 0.1f, 1);
  std::vector<AudioSource*> stems;
  for (int i = 0; i < 4; ++i) {
    auto* s = GameObject::Create("stem")->AddComponent<AudioSource>();
    s->clip = stem;
    s->loop = true;
    s->outputAudioMixerGroup = music;
    s->Play();
    stems.push_back(s);
  }
  auto* body = GameObject::Create("body")->AddComponent<AudioSource>();
  body->outputAudioMixerGroup = sfx;
  body->clip = pickup;
  int frame = 0;
  auto step = [&] {
    for (size_t i = 0; i < stems.size(); ++i)
      stems[i]->volume = 0.05f + 0.05f * std::sin(0.1f * frame + static_cast<float>(i));
    body->PlayOneShot(pickup);
    if (frame % 10 == 0) body->Play();
    mixer->SetFloat("MusicVolume", -10.0f + static_cast<float>(frame % 20));
    e.Frame(1.0f / 30);
    ++frame;
  };
  for (int i = 0; i < 120; ++i) step();  // warm-up
  const uint64_t allocs = AllocationCounter::count();
  int64_t frames = 0;
  for (auto _ : state) {
    step();
    ++frames;
  }
  state.counters["allocs/frame"] =
      static_cast<double>(AllocationCounter::count() - allocs) / static_cast<double>(frames);
}
BENCHMARK(BM_HeadlessFrame);

}  // namespace

BENCHMARK_MAIN();
