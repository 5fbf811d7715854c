// The small audio behaviours: routing a source into a mixer group by name, the countdown
// sound (delayed, then hiding its object), and the click every button press makes.

#include <gtest/gtest.h>

#include <string>

#include "audio/AssignOutputChannel.h"
#include "audio/AudioTestSupport.h"
#include "audio/ButtonClickSound.h"
#include "audio/CountdownSound.h"
#include "audio/DistanceRolloff.h"
#include "audio/MusicPlayer.h"
#include "platform/app/Application.h"
#include "platform/app/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "support/EngineTest.h"

using namespace engine;
using namespace audio_test;

namespace {

// Thirty frames make one second, so the frame counts in the tests convert directly: Frames(15)
// advances 0.5 s.
constexpr float kDt = 1.0f / 30.0f;

class AudioBehaviours : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
  }
  // A music player with a mixer and no stems.
  MusicPlayer* Player() {
    MusicPlayer* p = GameObject::Create("MusicPlayer")->AddComponent<MusicPlayer>();
    p->mixer = TestMixer();
    return p;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.Frame(kDt);
  }
};

TEST_F(AudioBehaviours, RoutingTakesTheGroupOfExactlyThatName) {
  const struct {
    std::string group;
    std::string routedTo;  // path, "" for the default output
    const char* error;     // expected error line, or null
  } cases[] = {
      {"Player", "Master/SFX/Player", nullptr},
      {"Music", "Master/Music", nullptr},
      {"SF", "", nullptr},  // only part of "SFX": matched, but not taken
      {"Drums", "", "Could not find any group called Drums"},
  };
  // The player carries the mixer whose groups are searched by name, so it has to exist before the
  // first speaker goes live.
  Player();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.group);
    Debug::ClearLines();
    // Built inactive, as a scene builds it: its creation (Awake) comes when it goes live.
    GameObject* go = GameObject::Create("Speaker");
    go->SetActive(false);
    AudioSource* source = go->AddComponent<AudioSource>();
    go->AddComponent<AssignOutputChannel>()->mixerGroup = c.group;
    go->SetActive(true);
    EXPECT_EQ(source->outputAudioMixerGroup ? source->outputAudioMixerGroup->path() : "", c.routedTo);
    // Counting the errors, and not only looking for the expected one, also proves that the "SF"
    // case stays silent. This relies on the log being cleared at the top of each pass.
    EXPECT_EQ(Debug::Count(LogLevel::Error), c.error ? 1 : 0);
    if (c.error) {
      EXPECT_TRUE(Debug::Logged(LogLevel::Error, c.error));
    }
  }
}

TEST_F(AudioBehaviours, RoutingWithoutASourceSaysSoAndRemovesItself) {
  Player();
  GameObject* go = GameObject::Create("Silent");
  go->SetActive(false);
  go->AddComponent<AssignOutputChannel>()->mixerGroup = "Music";
  go->SetActive(true);
  // The component's removal is checked only after a frame has run, which gives the engine the
  // chance to carry it out.
  Frames(1);
  EXPECT_TRUE(Debug::Logged(LogLevel::Error, "That object don't have any audio source, can't change it's output"));
  EXPECT_EQ(go->GetComponent<AssignOutputChannel>(), nullptr);
}

TEST_F(AudioBehaviours, CountdownSoundStartsHalfASecondLateAndHidesItsObjectAfterTheClip) {
  GameObject* go = GameObject::Create("Countdown");
  AudioSource* source = go->AddComponent<AudioSource>();
  source->playOnAwake = false;
  source->clip = Sine(600.0f, 1.0f);
  CountdownSound* countdown = go->AddComponent<CountdownSound>();
  // Starting hidden makes each SetActive(true) in the loop a real change from inactive to active,
  // which is what starts the countdown again.
  go->SetActive(false);

  // The second pass starts from the object the first pass left hidden, so it shows that the delay
  // and the hide timer both start afresh at each showing.
  for (int showing = 0; showing < 2; ++showing) {
    SCOPED_TRACE(showing == 0 ? "first countdown" : "the next one");
    go->SetActive(true);  // the run shows its countdown
    EXPECT_FLOAT_EQ(countdown->timeToDisable(), 1.0f);
    AudioCapture::Start();
    Frames(15);  // 0.5 s
    const std::vector<float> early = Left(AudioCapture::samples());
    EXPECT_LT(Peak(early), 1e-6f) << "nothing before 0.5 s";
    EXPECT_TRUE(go->activeSelf());
    // 15 + 14 = 29 frames is about 0.97 s, just short of the 1 s limit, so the object must still
    // be active.
    Frames(14);
    EXPECT_GT(Amplitude(Left(AudioCapture::samples(), 24000), 600.0), 0.45) << "the clip plays after 0.5 s";
    EXPECT_TRUE(go->activeSelf());
    // Frame 31 is at about 1.03 s. The limit counts from the showing, not from the delayed start
    // of the sound.
    Frames(2);  // past 1 s since it was shown
    EXPECT_FALSE(go->activeSelf()) << "hidden after the clip's length";
    AudioCapture::Stop();
  }
}

TEST_F(AudioBehaviours, EveryButtonPressClicksWhileTheClickSoundLives) {
  GameObject* clicker = GameObject::Create("Clicks");
  clicker->AddComponent<AudioSource>()->playOnAwake = false;
  clicker->AddComponent<ButtonClickSound>()->clip = Sine(1000.0f, 0.05f);
  Button* button = GameObject::Create("Button")->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&clicks] { ++clicks; });
  Frames(1);

  // Two frames last about 0.067 s, longer than the 0.05 s clip, so one press's click is over
  // before the next capture starts.
  auto pressHeard = [&] {
    AudioCapture::Start();
    button->Press();
    Frames(2);
    const float peak = Peak(AudioCapture::samples());
    AudioCapture::Stop();
    return peak > 0.1f;
  };
  EXPECT_TRUE(pressHeard());
  EXPECT_EQ(clicks, 1);
  button->setInteractable(false);
  EXPECT_FALSE(pressHeard()) << "a button that does nothing makes no sound";
  EXPECT_EQ(clicks, 1);
  button->setInteractable(true);
  // Hiding the click sound silences the press but not the button: its own listener still runs,
  // which is why the count goes up to 2.
  clicker->SetActive(false);
  EXPECT_FALSE(pressHeard());
  EXPECT_EQ(clicks, 2);
  clicker->SetActive(true);
  EXPECT_TRUE(pressHeard());
}

TEST_F(AudioBehaviours, ASoundOnTheRoadFadesWithItsDistanceFromTheCamera) {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->setTag("MainCamera");
  cam->AddComponent<Camera>();
  GameObject* bin = GameObject::Create("Bin");
  AudioSource* source = bin->AddComponent<AudioSource>();
  source->playOnAwake = false;
  DistanceRolloff* rolloff = bin->AddComponent<DistanceRolloff>();
  rolloff->volume = 0.8f;
  rolloff->minDistance = 5.0f;
  rolloff->maxDistance = 45.0f;
  const struct {
    // The expected volumes follow the square of the remaining share of the range: at 25 that is
    // (45 - 25) / 40 = 0.5, and 0.8 x 0.25 = 0.2; at 35 it is 0.25, giving 0.05. Up to 5 the
    // volume is full, and from 45 on it is zero.
    float distance, volume;
  } cases[] = {{0, 0.8f}, {5, 0.8f}, {25, 0.2f}, {35, 0.05f}, {45, 0}, {200, 0}};
  for (const auto& c : cases) {
    // The camera is never moved, so the bin's z alone sets the distance; the frame after it lets
    // the volume be worked out again.
    bin->transform()->setPosition({0, 0, c.distance});
    Frames(1);
    EXPECT_NEAR(source->volume, c.volume, 1e-5f) << c.distance;
  }
}

}  // namespace
