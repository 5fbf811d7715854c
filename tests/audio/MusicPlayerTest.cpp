// The music player, checked through what the mixer puts out (the headless capture) and
// through its sources' state: stems starting together and silent, fading by the speed ratio,
// the main theme swapped by screens, the saved volumes (good, first start and bad) going
// into the mixer, the slider's decibels, and one player kept across scene loads.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "audio/AudioTestSupport.h"
#include "audio/MusicPlayer.h"
#include "audio/VolumeScale.h"
#include "platform/app/Application.h"
#include "platform/app/Debug.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "progress/PlayerData.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace audio_test;

namespace {

constexpr float kDt = 1.0f / 30.0f;  // 1600 output frames at 48 kHz
// Frequencies in hertz, each a multiple of 100, so a capture of three frames (0.1 s) or a multiple
// of that holds whole cycles of all four. Amplitude is exact only then, and one stem does not leak
// into another's reading: nine frames hold 90, 210, 390 and 630 cycles.
constexpr float kHz[4] = {300.0f, 700.0f, 1300.0f, 2100.0f};
constexpr float kStarting[4] = {0.0f, 0.25f, 0.5f, 0.75f};
constexpr float kUnset = PlayerData::k_UnsetVolume;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

class MusicPlayerTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Application::SetTargetFrameRate(-1);
  }

  // A music player with four stems of sines (kHz) heard from kStarting, on a mixer whose
  // levels are authored at -3, -6 and -9 dB. The stems' sources go straight to the output,
  // so the levels heard are their volumes.
  MusicPlayer* Make(int stemCount = 4) {
    // The mixer and stems are filled in after AddComponent and must be complete before the first
    // Frames call, when the player starts. At most four stems can be asked for, the length of kHz
    // and kStarting.
    GameObject* go = GameObject::Create("MusicPlayer");
    MusicPlayer* p = go->AddComponent<MusicPlayer>();
    p->mixer = AudioMixer::Create("TestMixer");
    AudioMixerGroupPtr master = p->mixer->masterGroup();
    AudioMixerGroupPtr music = p->mixer->AddGroup("Music");
    AudioMixerGroupPtr sfx = p->mixer->AddGroup("SFX");
    // Three different levels, so a parameter wired to the wrong group shows up as a wrong number.
    master->setVolumeDb(-3);
    music->setVolumeDb(-6);
    sfx->setVolumeDb(-9);
    p->mixer->ExposeParameter(MusicPlayer::k_MasterVolumeName, master.get());
    p->mixer->ExposeParameter(MusicPlayer::k_MusicVolumeName, music.get());
    p->mixer->ExposeParameter(MusicPlayer::k_MasterSFXVolumeName, sfx.get());
    for (int i = 0; i < stemCount; ++i) {
      AudioSource* s = GameObject::Create("Stem", go->transform())->AddComponent<AudioSource>();
      s->playOnAwake = false;
      s->loop = true;
      p->stems.push_back({s, Sine(kHz[i]), kStarting[i]});
    }
    return p;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.Frame(kDt);
  }
  // Calls UpdateVolumes before each frame, so the block mixed in that frame already has the new
  // volumes. Each call moves a fade by one step, so `n` is also the number of fade steps.
  void FramesFollowing(int n, float ratio, MusicPlayer* p) {
    for (int i = 0; i < n; ++i) {
      p->UpdateVolumes(ratio);
      e.Frame(kDt);
    }
  }
  // The amplitude of every stem in `frames` frames mixed from now on.
  std::vector<double> Levels(int frames, MusicPlayer* p, float ratio) {
    // The ratio is held during the capture so the levels stay put; callers let fades finish first.
    // `frames` should be a multiple of three for whole cycles. Left copies the samples out before
    // the capture is stopped.
    AudioCapture::Start();
    FramesFollowing(frames, ratio, p);
    const std::vector<float> left = Left(AudioCapture::samples());
    AudioCapture::Stop();
    std::vector<double> out;
    for (float hz : kHz) out.push_back(Amplitude(left, hz));
    return out;
  }
  // Dropping the instance and creating a new one makes the value come from the file, not from
  // memory. The new instance stays in place afterwards.
  static float SavedOnDisk(float PlayerData::*field) {
    PlayerData::DestroyInstance();
    PlayerData::Create();
    return PlayerData::instance()->*field;
  }
};

TEST_F(MusicPlayerTest, StemsStartTogetherSilentThenOnlyTheFirstLayersSound) {
  MusicPlayer* p = Make();
  AudioCapture::Start();
  Frames(1);  // Awake and Start: every stem plays its clip, at volume 0
  for (auto& s : p->stems) {
    EXPECT_TRUE(s.source->isPlaying());
    EXPECT_FLOAT_EQ(s.source->volume, 0.0f);
    EXPECT_EQ(s.source->clip, s.clip);
  }
  EXPECT_LT(Peak(AudioCapture::samples()), 1e-6f) << "silent for the first 0.05 s";
  Frames(2);
  EXPECT_FLOAT_EQ(p->stems[0].source->volume, p->maxVolume);
  for (int i = 1; i < 4; ++i) EXPECT_FLOAT_EQ(p->stems[static_cast<size_t>(i)].source->volume, 0.0f);
  // All four started on the same frame: their positions agree.
  for (auto& s : p->stems) EXPECT_NEAR(s.source->time(), p->stems[0].source->time(), 1e-6);
  AudioCapture::Stop();
}

TEST_F(MusicPlayerTest, EachStemIsHeardFromItsSpeedRatio) {
  // The ratio 0.25 sits exactly on the second stem's start and counts as heard. At -1 even the
  // first stem, which starts at 0, is silent. The cases share one player, so each fades from the
  // levels the previous one left.
  const struct {
    float ratio;
    bool heard[4];
  } cases[] = {{0.0f, {true, false, false, false}},  {0.2f, {true, false, false, false}},
               {0.25f, {true, true, false, false}},  {0.6f, {true, true, true, false}},
               {1.0f, {true, true, true, true}},     {-1.0f, {false, false, false, false}}};
  MusicPlayer* p = Make();
  Frames(3);
  for (const auto& c : cases) {
    FramesFollowing(12, c.ratio, p);  // 0.4 s: twice a full fade
    const std::vector<double> level = Levels(9, p, c.ratio);
    for (int i = 0; i < 4; ++i) {
      // The sines have amplitude 0.5, so with a maxVolume of 0.1 a heard stem measures 0.05.
      EXPECT_NEAR(level[static_cast<size_t>(i)], c.heard[i] ? 0.5 * p->maxVolume : 0.0, 2e-4)
          << "stem " << i << " at speed ratio " << c.ratio;
    }
  }
}

TEST_F(MusicPlayerTest, FadesTakeAFifthOfASecondAndNeverStopTheStems) {
  MusicPlayer* p = Make();
  Frames(3);
  AudioSource* top = p->stems[3].source.get();
  // The run reaches full speed: the top layer rises by 0.5 a second, to 0.1 in 0.2 s.
  for (int k = 1; k <= 8; ++k) {
    FramesFollowing(1, 1.0f, p);
    // One step is 0.5 / 30, about 0.0167, so the volume reaches 0.1 at k = 6; the last two rounds
    // check that it stops there.
    EXPECT_NEAR(top->volume, std::min(p->maxVolume, 0.5f * kDt * static_cast<float>(k)), 1e-6f) << k;
  }
  // A hit sends the speed back to its lowest: the layers above fade out (0.2 s), the first
  // stays.
  FramesFollowing(7, 0.0f, p);
  // Six steps bring 0.1 down to 0 and the seventh is spare. The first stem starts at ratio 0, so
  // it keeps its full volume.
  for (int i = 1; i < 4; ++i) EXPECT_FLOAT_EQ(p->stems[static_cast<size_t>(i)].source->volume, 0.0f);
  EXPECT_FLOAT_EQ(p->stems[0].source->volume, p->maxVolume);
  for (auto& s : p->stems) EXPECT_TRUE(s.source->isPlaying()) << "silenced, not stopped";
}

TEST_F(MusicPlayerTest, ScreensSwapTheMainThemeAndAThemeAlreadyPlayingIsNotRestarted) {
  MusicPlayer* p = Make();
  Frames(10);
  const AudioClipPtr first = p->GetStem(0);
  const float before = p->stems[0].source->time();
  // Ten frames are about 0.33 s into a clip of 1 s, so the position is well past the 0.05 s used
  // below to tell a restart, and the next frames do not wrap round the loop.
  ASSERT_GT(before, 0.2f);

  EXPECT_FALSE(p->SetMainTheme(first));
  EXPECT_FALSE(p->SetMainTheme(nullptr)) << "a screen without a theme leaves the music";
  Frames(1);
  EXPECT_GT(p->stems[0].source->time(), before) << "the same theme plays on";

  const AudioClipPtr other = Sine(440.0f);
  EXPECT_TRUE(p->SetMainTheme(other));
  Frames(1);
  EXPECT_EQ(p->GetStem(0), other);
  EXPECT_EQ(p->stems[0].source->clip, other);
  EXPECT_LT(p->stems[0].source->time(), 0.05f) << "restarted";
  // Swapping the first stem restarts the others too. One sample lasts about 21 microseconds, so a
  // tolerance of 1 microsecond catches stems even a single sample apart.
  for (auto& s : p->stems) EXPECT_NEAR(s.source->time(), p->stems[0].source->time(), 1e-6) << "in step";
}

TEST_F(MusicPlayerTest, StemsOutOfRangeAreRefused) {
  MusicPlayer* p = Make(3);
  EXPECT_EQ(p->GetStem(5), nullptr);
  EXPECT_EQ(p->GetStem(-1), nullptr);
  EXPECT_EQ(p->GetStem(2), p->stems[2].clip);
  const AudioClipPtr before = p->GetStem(2);
  // Index 3 is one past the last stem: the call must log an error and neither grow the list nor
  // touch its neighbour.
  p->SetStem(3, Sine(440.0f));
  EXPECT_TRUE(Debug::Logged(LogLevel::Error, "Trying to set an undefined stem"));
  EXPECT_EQ(p->stems.size(), 3u);
  EXPECT_EQ(p->GetStem(2), before);
}

TEST_F(MusicPlayerTest, OnePlayerLivesAcrossSceneLoadsAndSetsTheFrameRate) {
  int built = 0;
  // Both scenes build a player of their own, so each load after the first brings a second one that
  // has to give way.
  auto builder = [this, &built] {
    ++built;
    Make();
    GameObject::Create("SceneContent");
  };
  SceneManager::SetBuildList({{"A", builder}, {"B", builder}});
  // Paused beforehand, so the check below shows that the player's start lifts the pause.
  AudioListener::setPause(true);
  SceneManager::LoadScene("A");
  Frames(3);
  MusicPlayer* p = MusicPlayer::instance();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(Application::targetFrameRate(), MusicPlayer::k_TargetFrameRate);
  EXPECT_FALSE(AudioListener::pause());
  const float playedFor = p->stems[0].source->time();

  for (const char* next : {"B", "A"}) {
    SceneManager::LoadScene(next);
    Frames(3);
    EXPECT_EQ(MusicPlayer::instance(), p) << next;
    int players = 0;
    for (int i = 0; i < SceneManager::sceneCount(); ++i) {
      Scene* s = SceneManager::GetSceneAt(i);
      for (size_t k = 0; k < s->objectCount(); ++k) players += s->objectAt(k)->GetComponent<MusicPlayer>() != nullptr;
    }
    EXPECT_EQ(players, 0) << "the copy in " << next << " went away; the first lives outside the scenes";
    EXPECT_NE(GameObject::Find("SceneContent"), nullptr);
  }
  // A, B and A again: the builder ran on each load, so the missing copies were really made and
  // then removed. Nine frames are 0.3 s, short of the loop's end, so the positions can be
  // compared.
  EXPECT_EQ(built, 3);
  EXPECT_GT(p->stems[0].source->time(), playedFor) << "the music went on through the loads";
}

// ---- the saved volumes ----

TEST_F(MusicPlayerTest, SavedVolumesGoIntoTheMixerAndBadOnesStayInTheFile) {
  // A level from -80 to 0 is used as saved, both ends included; the others leave the mixer's
  // authored level. With all three unset the authored levels are written to disk, but a single
  // unset or bad one beside good ones stays as it was.
  const struct {
    const char* what;
    float saved[3];     // master, music, effects as on disk
    float mixer[3];     // the mixer's levels after the start
    float afterward[3]; // on disk after the start
  } cases[] = {
      {"first start", {kUnset, kUnset, kUnset}, {-3, -6, -9}, {-3, -6, -9}},
      {"saved levels", {-10, -20, -80}, {-10, -20, -80}, {-10, -20, -80}},
      {"a level that is not a number", {-10, kNaN, -30}, {-10, -6, -30}, {-10, kNaN, -30}},
      {"levels out of range", {30, -200, 0}, {-3, -6, 0}, {30, -200, 0}},
      {"infinite levels", {-kInf, -12, kInf}, {-3, -12, -9}, {-kInf, -12, kInf}},
      {"one level never set", {-10, kUnset, -30}, {-10, -6, -30}, {-10, kUnset, -30}},
  };
  float PlayerData::*fields[3] = {&PlayerData::masterVolume, &PlayerData::musicVolume, &PlayerData::masterSFXVolume};
  const char* names[3] = {MusicPlayer::k_MasterVolumeName, MusicPlayer::k_MusicVolumeName,
                          MusicPlayer::k_MasterSFXVolumeName};
  // NaN does not equal itself, so a plain comparison would reject a NaN that was kept correctly.
  auto same = [](float a, float b) { return (std::isnan(a) && std::isnan(b)) || a == b; };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerData::DestroyInstance();
    PlayerData::Create();
    for (int i = 0; i < 3; ++i) PlayerData::instance()->*fields[i] = c.saved[i];
    ASSERT_TRUE(PlayerData::instance()->Save());
    // The player has to load the file itself rather than find this instance in memory.
    PlayerData::DestroyInstance();

    MusicPlayer* p = Make();
    Frames(1);
    for (int i = 0; i < 3; ++i) {
      // 99 is no expected level, so a call that reports success without writing the value fails.
      float db = 99;
      ASSERT_TRUE(p->mixer->GetFloat(names[i], db));
      EXPECT_FLOAT_EQ(db, c.mixer[i]) << names[i];
    }
    for (int i = 0; i < 3; ++i) {
      const float disk = SavedOnDisk(fields[i]);
      EXPECT_TRUE(same(disk, c.afterward[i])) << names[i] << " on disk: " << disk;
    }
    // The next case needs a player that starts afresh; while this one lived, the new one would be
    // the copy that goes away.
    Object::DestroyImmediate(p->gameObject());
  }
}

TEST_F(MusicPlayerTest, SliderDecibelsReachTheOutput) {
  const struct {
    float slider, db, gain;
  } cases[] = {{0.0f, -80.0f, 0.0f}, {0.5f, -40.0f, 0.01f}, {1.0f, 0.0f, 1.0f}};
  GameObject* go = GameObject::Create("MusicPlayer");
  MusicPlayer* p = go->AddComponent<MusicPlayer>();
  p->mixer = TestMixer();
  p->maxVolume = 1.0f;
  AudioSource* s = GameObject::Create("Stem", go->transform())->AddComponent<AudioSource>();
  s->playOnAwake = false;
  s->loop = true;
  s->outputAudioMixerGroup = p->mixer->FindGroup("Music");
  p->stems.push_back({s, Sine(kHz[0]), 0.0f});
  Frames(3);
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(VolumeScale::ToDecibels(c.slider), c.db);
    EXPECT_FLOAT_EQ(VolumeScale::ToSlider(c.db), c.slider);
    ASSERT_TRUE(p->mixer->SetFloat(MusicPlayer::k_MusicVolumeName, VolumeScale::ToDecibels(c.slider)));
    Frames(1);  // the level ramps in over one block
    AudioCapture::Start();
    Frames(3);
    const double level = Amplitude(Left(AudioCapture::samples()), kHz[0]);
    AudioCapture::Stop();
    EXPECT_NEAR(level, 0.5 * c.gain, 0.5 * c.gain * 1e-3 + 1e-7) << "slider " << c.slider;
  }
  EXPECT_FLOAT_EQ(VolumeScale::ToSlider(6.0f), 1.0f) << "louder than the slider shows full";
  EXPECT_FLOAT_EQ(VolumeScale::ToSlider(kNaN), 0.0f);
  EXPECT_FLOAT_EQ(VolumeScale::ToDecibels(kNaN), -80.0f);
}

}  // namespace
