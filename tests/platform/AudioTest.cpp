// Audio: decibel levels through the mixer tree, exposed parameters, group finds, and the
// playback rules (pause, end of clip, delays, one-shots, global pause, pitch), checked by
// mixing into a buffer the way the device does, or by keeping time headless.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/detail/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/app/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

using namespace engine;

namespace {

constexpr int kRate = 48000;

// A mono clip holding `value` in every sample.
AudioClipPtr Constant(float value, float seconds, int rate = kRate) {
  const int n = static_cast<int>(seconds * rate);
  return AudioClip::FromSamples("dc", std::vector<float>(static_cast<size_t>(n), value), 1, rate);
}

// A mono clip whose sample i is i / n: the output value tells where playback is.
AudioClipPtr Ramp(int n, int rate = kRate) {
  std::vector<float> s(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) s[static_cast<size_t>(i)] = static_cast<float>(i) / n;
  return AudioClip::FromSamples("ramp", std::move(s), 1, rate);
}

// Mixes like the device callback: the system publishes, the "device" pulls a block.
struct AudioDevice : ::testing::Test {
  Engine e;
  AudioSystem& sys = AudioSystem::Get();
  std::vector<float> buf;

  AudioDevice() { sys.AttachDevice(kRate); }
  ~AudioDevice() override { sys.DetachDevice(); }

  AudioSource* Source(AudioClipPtr clip = nullptr) {
    auto* s = GameObject::Create("speaker")->AddComponent<AudioSource>();
    s->clip = std::move(clip);
    return s;
  }
  // Left channel of `frames` mixed frames.
  const std::vector<float>& Mix(int frames) {
    sys.Flush();
    buf.assign(static_cast<size_t>(frames) * 2, 123.0f);
    sys.mixerEngine().Mix(buf.data(), frames);
    return buf;
  }
  float Left(int frame) const { return buf[static_cast<size_t>(frame) * 2]; }
  float Right(int frame) const { return buf[static_cast<size_t>(frame) * 2 + 1]; }
  float Peak() const {
    float p = 0;
    for (float v : buf) p = std::max(p, std::abs(v));
    return p;
  }
};

}  // namespace

TEST(AudioDecibels, ConvertBothWays) {
  struct Case { float db, gain; } cases[] = {
      {0.0f, 1.0f}, {-6.0206f, 0.5f}, {-20.0f, 0.1f}, {20.0f, 10.0f}, {-80.0f, 0.0f}, {-200.0f, 0.0f}};
  for (const auto& c : cases) {
    EXPECT_NEAR(audio::DecibelsToLinear(c.db), c.gain, 1e-4f) << c.db;
    if (c.gain > 0) {
      EXPECT_NEAR(audio::LinearToDecibels(c.gain), c.db, 1e-3f) << c.db;
    }
  }
  EXPECT_EQ(audio::LinearToDecibels(0.0f), -80.0f);
}

TEST(AudioMixer, ExposedParametersReadAndWriteTheirGroups) {
  auto mixer = AudioMixer::Create("Game");
  auto music = mixer->AddGroup("Music");
  auto sfx = mixer->AddGroup("SFX");
  ASSERT_TRUE(mixer->ExposeParameter("MasterVolume", mixer->masterGroup().get()));
  ASSERT_TRUE(mixer->ExposeParameter("MusicVolume", music.get()));
  music->setVolumeDb(-3.0f);
  ASSERT_TRUE(mixer->ExposeParameter("MasterSFXVolume", sfx.get()));

  float v = 99;
  EXPECT_TRUE(mixer->GetFloat("MusicVolume", v));
  EXPECT_FLOAT_EQ(v, -3.0f);
  EXPECT_TRUE(mixer->SetFloat("MasterVolume", -40.0f));
  EXPECT_FLOAT_EQ(mixer->masterGroup()->volumeDb(), -40.0f);
  EXPECT_TRUE(mixer->SetFloat("MasterSFXVolume", -500.0f));  // clamped to silence
  EXPECT_TRUE(mixer->GetFloat("MasterSFXVolume", v));
  EXPECT_FLOAT_EQ(v, -80.0f);
  EXPECT_FLOAT_EQ(sfx->effectiveGain(), 0.0f);

  // Unknown names and non-numbers change nothing and say so.
  v = 7;
  EXPECT_FALSE(mixer->GetFloat("Nope", v));
  EXPECT_FLOAT_EQ(v, 7.0f);
  EXPECT_FALSE(mixer->SetFloat("Nope", 0.0f));
  EXPECT_FALSE(mixer->SetFloat("MusicVolume", std::nanf("")));
  EXPECT_FLOAT_EQ(music->volumeDb(), -3.0f);

  // ClearFloat returns to the level the parameter had when it was exposed.
  EXPECT_TRUE(mixer->SetFloat("MusicVolume", -10.0f));
  EXPECT_TRUE(mixer->ClearFloat("MusicVolume"));
  EXPECT_FLOAT_EQ(music->volumeDb(), 0.0f);
}

TEST(AudioMixer, FindMatchingGroupsSearchesPathsInTreeOrder) {
  auto mixer = AudioMixer::Create();
  auto sfx = mixer->AddGroup("SFX");
  mixer->AddGroup("Music");
  mixer->AddGroup("Footsteps", sfx.get());
  mixer->AddGroup("SFXUI");

  auto paths = [&](std::string_view q) {
    std::vector<std::string> out;
    for (const auto& g : mixer->FindMatchingGroups(q)) out.push_back(g->path());
    return out;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(paths("SFX"), (V{"Master/SFX", "Master/SFX/Footsteps", "Master/SFXUI"}));
  EXPECT_EQ(paths("Music"), (V{"Master/Music"}));
  EXPECT_EQ(paths("Master/SFX/"), (V{"Master/SFX/Footsteps"}));
  EXPECT_EQ(paths(""), (V{"Master", "Master/SFX", "Master/SFX/Footsteps", "Master/Music", "Master/SFXUI"}));
  EXPECT_TRUE(paths("music").empty());  // case matters
  EXPECT_EQ(mixer->FindGroup("Footsteps"), mixer->FindGroup("Master/SFX/Footsteps"));
}

TEST(AudioMixer, GroupPointersKeepTheMixerAlive) {
  AudioMixerGroupPtr music;
  {
    auto mixer = AudioMixer::Create();
    music = mixer->AddGroup("Music");
  }
  EXPECT_EQ(music->path(), "Master/Music");
  EXPECT_EQ(music->audioMixer()->masterGroup()->name(), "Master");
}

TEST_F(AudioDevice, GroupDecibelsScaleTheSignalThroughTheChain) {
  auto mixer = AudioMixer::Create();
  auto music = mixer->AddGroup("Music");
  auto stems = mixer->AddGroup("Stems", music.get());
  auto* s = Source(Constant(0.8f, 1.0f));
  s->outputAudioMixerGroup = stems;
  s->Play();
  Mix(256);
  EXPECT_NEAR(Left(100), 0.8f, 1e-5f);
  EXPECT_NEAR(Right(100), 0.8f, 1e-5f);

  // -6.02 dB on the group itself halves the amplitude.
  stems->setVolumeDb(-6.0206f);
  Mix(256);  // the level ramps over one block
  Mix(256);
  EXPECT_NEAR(Left(10), 0.4f, 1e-4f);

  // A parent's level applies to every group below it: -6.02 twice is a quarter.
  mixer->ExposeParameter("MusicVolume", music.get());
  EXPECT_TRUE(mixer->SetFloat("MusicVolume", -6.0206f));
  Mix(256);
  Mix(256);
  EXPECT_NEAR(Left(10), 0.2f, 1e-4f);

  // The master at -80 dB silences everything under it.
  mixer->masterGroup()->setVolumeDb(-80.0f);
  Mix(256);
  Mix(256);
  EXPECT_EQ(Peak(), 0.0f);
}

TEST_F(AudioDevice, SourceVolumeMutePanAndListenerVolume) {
  auto* s = Source(Constant(0.5f, 1.0f));
  s->volume = 0.5f;
  s->Play();
  Mix(64);
  EXPECT_NEAR(Left(10), 0.25f, 1e-5f);
  s->mute = true;
  Mix(64);
  Mix(64);
  EXPECT_EQ(Peak(), 0.0f);
  s->mute = false;
  s->volume = 1.0f;
  s->panStereo = -1.0f;  // hard left
  AudioListener::setVolume(0.5f);
  Mix(64);
  Mix(64);
  EXPECT_NEAR(Left(10), 0.25f, 1e-5f);
  EXPECT_NEAR(Right(10), 0.0f, 1e-6f);
}

TEST_F(AudioDevice, PausedSourceIsSilentAndResumesWhereItWas) {
  const int n = 48000;
  auto* s = Source(Ramp(n));
  s->Play();
  Mix(1000);
  EXPECT_NEAR(Left(999), 999.0f / n, 1e-6f);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(s->isPaused());
  Mix(5000);
  EXPECT_EQ(Peak(), 0.0f);
  EXPECT_NEAR(s->time(), 1000.0f / n, 1e-6f);
  s->UnPause();
  EXPECT_TRUE(s->isPlaying());
  Mix(10);
  EXPECT_NEAR(Left(0), 1000.0f / n, 1e-6f);  // the next sample after the pause

  // Play() on a paused source resumes rather than restarting.
  s->Pause();
  Mix(10);
  s->Play();
  Mix(1);
  EXPECT_NEAR(Left(0), 1010.0f / n, 1e-6f);
}

TEST_F(AudioDevice, PlayDelayedStartsAfterTheDelay) {
  auto* s = Source(Constant(0.5f, 1.0f));
  s->PlayDelayed(0.01f);  // 480 frames at 48 kHz
  EXPECT_TRUE(s->isPlaying());
  Mix(1000);
  EXPECT_EQ(Left(0), 0.0f);
  EXPECT_EQ(Left(479), 0.0f);
  EXPECT_NEAR(Left(480), 0.5f, 1e-6f);
  EXPECT_NEAR(s->time(), 520.0f / kRate, 1e-5f);
}

TEST_F(AudioDevice, OneShotsOverlapAndStopWithTheirSource) {
  auto tick = Constant(0.25f, 0.5f);
  auto* s = Source(Constant(0.1f, 1.0f));
  s->Play();
  s->PlayOneShot(tick);
  s->PlayOneShot(tick, 0.5f);
  Mix(100);
  EXPECT_NEAR(Left(50), 0.1f + 0.25f + 0.125f, 1e-5f);

  // The source's volume shapes its one-shots too.
  s->volume = 0.5f;
  Mix(100);
  Mix(100);
  EXPECT_NEAR(Left(50), 0.5f * (0.1f + 0.25f + 0.125f), 1e-5f);

  // One-shots do not count as playing; Stop ends them with the clip.
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  Mix(100);
  EXPECT_EQ(Peak(), 0.0f);
  EXPECT_EQ(sys.mixerEngine().activeVoiceCount(), 0);
  s->PlayOneShot(tick);
  Mix(100);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_NEAR(Left(50), 0.125f, 1e-5f);  // the volume 0.5 still applies
}

TEST_F(AudioDevice, GlobalPauseSilencesEverythingAndFreezesPositions) {
  const int n = 48000;
  auto* a = Source(Ramp(n));
  auto* b = Source(Constant(0.25f, 1.0f));
  a->Play();
  b->PlayOneShot(Constant(0.25f, 1.0f));
  Mix(100);
  AudioListener::setPause(true);
  EXPECT_TRUE(AudioListener::pause());
  Mix(2000);
  EXPECT_EQ(Peak(), 0.0f);
  EXPECT_TRUE(a->isPlaying());  // paused by the listener, not by the source

  // A source that ignores the listener pause keeps playing through it.
  auto* ui = Source(Constant(0.3f, 1.0f));
  ui->ignoreListenerPause = true;
  ui->Play();
  Mix(10);
  EXPECT_NEAR(Left(5), 0.3f, 1e-6f);
  ui->Stop();

  AudioListener::setPause(false);
  Mix(1);
  EXPECT_NEAR(Left(0), 100.0f / n + 0.25f, 1e-5f);
}

TEST_F(AudioDevice, PitchResamplesTheClip) {
  const int n = 48000;
  auto* s = Source(Ramp(n));
  s->pitch = 2.0f;
  s->Play();
  Mix(100);
  EXPECT_NEAR(Left(10), 20.0f / n, 1e-6f);
  // A 24 kHz clip at pitch 1 on a 48 kHz output advances half a sample per frame,
  // interpolating between samples.
  auto* slow = Source(Ramp(1000, 24000));
  s->Stop();
  slow->Play();
  Mix(10);
  EXPECT_NEAR(Left(3), 1.5f / 1000, 1e-6f);
}

TEST_F(AudioDevice, MixingOnAnotherThreadNeverBlocksTheFrame) {
  // The device thread pulls blocks while the frame thread plays, stops and changes levels;
  // both keep going and the last published state wins.
  std::atomic<bool> run{true};
  std::atomic<int> blocks{0};
  std::thread device([&] {
    std::vector<float> out(512 * 2);
    while (run.load()) {
      sys.mixerEngine().Mix(out.data(), 512);
      blocks.fetch_add(1);
    }
  });
  auto clip = Constant(0.2f, 0.05f);
  auto* s = Source(Constant(0.1f, 10.0f));
  s->loop = true;
  for (int frame = 0; frame < 300; ++frame) {
    if (frame % 3 == 0) s->Play();
    if (frame % 10 == 0) s->PlayOneShot(clip);
    s->volume = static_cast<float>(frame % 10) / 10.0f;
    e.Frame(1.0f / 60);
  }
  s->Stop();
  e.Frame(1.0f / 60);
  while (blocks.load() < 5) std::this_thread::yield();
  const int seen = blocks.load();
  while (blocks.load() < seen + 2) std::this_thread::yield();
  run = false;
  device.join();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(sys.mixerEngine().activeVoiceCount(), 0);
}

// ---- headless: the frame keeps time ----

struct AudioHeadless : ::testing::Test {
  Engine e;
  AudioSource* Source(AudioClipPtr clip) {
    auto* s = GameObject::Create("speaker")->AddComponent<AudioSource>();
    s->clip = std::move(clip);
    return s;
  }
  void Run(float seconds, float dt = 1.0f / 30) {
    for (float t = 0; t < seconds - 1e-4f; t += dt) e.Frame(dt);
  }
};

TEST_F(AudioHeadless, NonLoopingClipEndsOnTimeAndLoopingWraps) {
  auto* once = Source(Constant(0.5f, 1.0f));
  auto* looped = Source(Constant(0.5f, 1.0f));
  looped->loop = true;
  once->Play();
  looped->Play();
  EXPECT_TRUE(once->isPlaying());
  Run(0.9f);
  EXPECT_TRUE(once->isPlaying());
  EXPECT_NEAR(once->time(), 0.9f, 1e-3f);
  Run(0.2f);
  EXPECT_FALSE(once->isPlaying());
  EXPECT_FLOAT_EQ(once->time(), 0.0f);
  EXPECT_TRUE(looped->isPlaying());
  EXPECT_NEAR(looped->time(), 0.1f, 2e-3f);
}

TEST_F(AudioHeadless, TimeKeepsRealTimeWhateverTheTimeScale) {
  auto* s = Source(Constant(0.5f, 2.0f));
  s->pitch = 2.0f;  // a 2 s clip at double speed lasts 1 s
  s->Play();
  Time::setTimeScale(0.0f);
  Run(0.9f);
  EXPECT_TRUE(s->isPlaying());
  Run(0.2f);
  EXPECT_FALSE(s->isPlaying());
  Time::setTimeScale(1.0f);
}

TEST_F(AudioHeadless, DelayedPausedAndSeekingSources) {
  auto* delayed = Source(Constant(0.5f, 1.0f));
  delayed->PlayDelayed(0.5f);
  Run(0.4f);
  EXPECT_TRUE(delayed->isPlaying());
  EXPECT_FLOAT_EQ(delayed->time(), 0.0f);
  Run(0.2f);
  EXPECT_NEAR(delayed->time(), 0.1f, 2e-3f);
  // Paused time does not count toward the end of the clip.
  delayed->Pause();
  Run(2.0f);
  EXPECT_NEAR(delayed->time(), 0.1f, 2e-3f);
  delayed->UnPause();
  delayed->setTime(0.95f);
  EXPECT_FLOAT_EQ(delayed->time(), 0.95f);  // answered at once, before the mixer has it
  Run(0.1f);
  EXPECT_FALSE(delayed->isPlaying());

  // A time set while stopped is where the next Play starts.
  delayed->setTime(0.5f);
  delayed->Play();
  Run(0.4f);
  EXPECT_TRUE(delayed->isPlaying());
  Run(0.2f);
  EXPECT_FALSE(delayed->isPlaying());
}

TEST_F(AudioHeadless, PlayOnAwakeDisableAndVoiceReuse) {
  auto* go = GameObject::Create("music");
  go->SetActive(false);
  auto* s = go->AddComponent<AudioSource>();
  s->clip = Constant(0.5f, 10.0f);
  s->Play();  // refused: not live
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(Debug::Logged(LogLevel::Warning, "Can not play a disabled audio source"));
  go->SetActive(true);  // playOnAwake
  EXPECT_TRUE(s->isPlaying());
  e.Frame(1.0f / 30);
  go->SetActive(false);
  EXPECT_FALSE(s->isPlaying());
  e.Frame(1.0f / 30);

  // Hundreds of one-shots over time never run out of voices: ended ones are reclaimed.
  go->SetActive(true);
  auto tick = Constant(0.1f, 0.02f);
  Debug::ClearLines();
  for (int i = 0; i < 600; ++i) {
    s->PlayOneShot(tick);
    s->PlayOneShot(tick);
    e.Frame(1.0f / 30);
  }
  EXPECT_FALSE(Debug::Logged(LogLevel::Warning, "voices are busy"));
  EXPECT_LE(AudioSystem::Get().mixerEngine().activeVoiceCount(), 3);
}
