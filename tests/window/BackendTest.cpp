// The window backend's services: F12 screenshots, the drawable size after a resize, the
// data folder, and the audio device (present or missing). The frame-rate cap: FramePacerTest.

#include "WindowFixture.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/app/Application.h"
#include "platform/app/Debug.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/detail/AudioSystem.h"
#include "platform/sdl/detail/SdlAudioDevice.h"
#include "support/ScratchFolder.h"

using namespace engine;
using namespace window_test;

namespace {

class BackendTest : public WindowTest {};

// Width and height from a PNG's header.
bool PngSize(const std::string& path, int& w, int& h) {
  std::ifstream in(path, std::ios::binary);
  unsigned char b[24] = {0};
  if (!in.read(reinterpret_cast<char*>(b), 24)) return false;
  if (b[0] != 0x89 || b[1] != 'P' || b[2] != 'N' || b[3] != 'G') return false;
  w = (b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19];
  h = (b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23];
  return true;
}

TEST_F(BackendTest, F12WritesAPngOfTheFrameIntoTheDataFolderAndLogsItsPath) {
  testing_support::ScratchFolder scratch("alley-shots");
  const std::string dir = scratch / "data";  // made by the backend at the first screenshot
  Application::SetPersistentDataPath(dir);
  MakeCamera({0, 0, -5}, Color::blue());
  testing_support::PushKey(true, SDLK_F12);
  Debug::ClearLines();
  ASSERT_TRUE(m_Backend->Step());
  const std::string path = m_Backend->lastScreenshot();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.rfind(dir, 0), 0u) << path;
  EXPECT_TRUE(Debug::Logged(LogLevel::Info, path));
  int w = 0, h = 0;
  ASSERT_TRUE(PngSize(path, w, h)) << path;
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 240);
}

TEST_F(BackendTest, ScreenSizeFollowsTheWindowAfterAResize) {
  SDL_SetWindowSize(m_Backend->window().sdl(), 200, 360);
  for (int i = 0; i < 50 && Screen::width() != 200; ++i) {
    SDL_Delay(10);
    Show();
  }
  EXPECT_EQ(Screen::width(), 200);
  EXPECT_EQ(Screen::height(), 360);
  // A click lands in pixels of the new size.
  testing_support::PushMouse(SDL_MOUSEBUTTONDOWN, 10, 10);
  Frame();
  EXPECT_EQ(Input::mousePosition(), Vector2(10, 350));
}

// A 64-point window without sound or set-up lines, taking the desktop's folders.
SdlBackendOptions SmallQuietWindow() {
  SdlBackendOptions o;
  o.window.width = 64;
  o.window.height = 64;
  o.audio = false;
  o.verbose = false;
  return o;
}

// The desktop's folders, under a scratch home: made when missing, named without a trailing
// slash, the settings apart from the progress.
TEST(BackendDataPathTest, TheDataAndSettingsFoldersAreTheDesktopsMadeWhenMissing) {
  testing_support::ScratchFolder home;
  ASSERT_FALSE(home.path().empty());
  ::setenv("HOME", home.path().c_str(), 1);
  ::setenv("XDG_DATA_HOME", (home.path() + "/data/").c_str(), 1);
  ::unsetenv("XDG_CONFIG_HOME");
  Engine engine;
  SdlBackend backend(engine, SmallQuietWindow());
  if (backend.displayUnavailable()) GTEST_SKIP() << backend.error();
  ASSERT_TRUE(backend.ok()) << backend.error();
  EXPECT_EQ(Application::persistentDataPath(), home.path() + "/data/alley-runner");
  EXPECT_EQ(Application::configPath(), home.path() + "/.config/alley-runner");
  EXPECT_TRUE(std::filesystem::is_directory(Application::persistentDataPath()));
  EXPECT_TRUE(std::filesystem::is_directory(Application::configPath()));
}

// Without a data folder (no HOME and no XDG_DATA_HOME) the backend opens nothing, sets no
// folder and says why: the game used to open and save into the folder it was started in.
TEST(BackendDataPathTest, WithoutADataFolderNothingOpens) {
  struct Saved {
    const char* name;
    std::string value;
    bool set;
  } saved[] = {{"HOME", "", false}, {"XDG_DATA_HOME", "", false}};
  for (Saved& v : saved) {
    if (const char* now = std::getenv(v.name)) v = {v.name, now, true};
    ::unsetenv(v.name);
  }
  {
    Engine engine;
    const std::string before = Application::persistentDataPath();
    SdlBackend backend(engine, SmallQuietWindow());
    EXPECT_FALSE(backend.ok());
    EXPECT_TRUE(backend.dataFolderUnavailable()) << backend.error();
    EXPECT_FALSE(backend.window().isOpen());
    EXPECT_EQ(Application::persistentDataPath(), before);
  }
  for (const Saved& v : saved)
    if (v.set) ::setenv(v.name, v.value.c_str(), 1);
}

// A one-second 440 Hz tone.
AudioClipPtr Tone() {
  std::vector<float> s(48000);
  for (size_t i = 0; i < s.size(); ++i) s[i] = 0.2f * std::sin(static_cast<float>(i) * 440.0f * 6.2831853f / 48000.0f);
  return AudioClip::FromSamples("tone", std::move(s), 1, 48000);
}

class AudioDeviceTest : public WindowTest {
 protected:
  AudioDeviceTest() { audio = true; }
  void SetUp() override {
    // The dummy driver has no speakers but runs the callback thread like a real device.
    setenv("SDL_AUDIODRIVER", driver(), 1);
    WindowTest::SetUp();
  }
  void TearDown() override {
    WindowTest::TearDown();
    unsetenv("SDL_AUDIODRIVER");
  }
  virtual const char* driver() const { return "dummy"; }
};

TEST_F(AudioDeviceTest, TheDeviceThreadRunsTheSharedMixer) {
  ASSERT_TRUE(m_Backend->audio().isOpen());
  EXPECT_TRUE(AudioSystem::Get().deviceAttached());
  EXPECT_EQ(AudioSystem::Get().sampleRate(), m_Backend->audio().sampleRate());
  auto* src = GameObject::Create("Speaker")->AddComponent<AudioSource>();
  src->clip = Tone();
  src->Play();
  Show();
  // The frame thread only sends commands; the position moves on the device thread.
  for (int i = 0; i < 40 && src->time() <= 0.05f; ++i) {
    SDL_Delay(10);
    Show();
  }
  EXPECT_GT(src->time(), 0.05f);
  EXPECT_TRUE(src->isPlaying());
}

class MissingAudioDeviceTest : public AudioDeviceTest {
 protected:
  const char* driver() const override { return "no-such-driver"; }
};

TEST_F(MissingAudioDeviceTest, NoDeviceIsALogLineAndTheGameRunsOn) {
  EXPECT_FALSE(m_Backend->audio().isOpen());
  EXPECT_TRUE(Debug::Logged(LogLevel::Info, "No audio device"));
  EXPECT_FALSE(AudioSystem::Get().deviceAttached());
  auto* src = GameObject::Create("Speaker")->AddComponent<AudioSource>();
  src->clip = Tone();
  src->Play();
  for (int i = 0; i < 10; ++i) Show(0.05f);
  // Headless time keeping takes over: the clip still advances with the frames.
  EXPECT_GT(src->time(), 0.3f);
}

// Which audio drivers SDL is handed: a machine without a sound card (nothing listed by
// /proc/asound/cards, or no such file) leaves ALSA, and sndio that plays through it, out of
// the list, and never names the file or silent drivers; with a card SDL chooses itself.
TEST(AudioDriverChoiceTest, WithoutASoundCardAlsaIsNotTried) {
  struct Case {
    const char* cards;
    bool listsACard;
  };
  const Case cards[] = {
      {"", false},
      {"--- no soundcards ---\n", false},
      {" 0 [PCH            ]: HDA-Intel - HDA Intel PCH\n                      HDA Intel PCH at 0xf7f10000 irq 32\n", true},
      {"--- no soundcards ---\n 1 [USB            ]: USB-Audio - USB Audio\n", true},
  };
  for (const Case& c : cards) EXPECT_EQ(SdlAudioDevice::ListsASoundCard(c.cards), c.listsACard) << c.cards;

  const std::vector<std::string> compiled = {"pulseaudio", "alsa", "sndio", "pipewire", "dsp", "disk", "dummy"};
  EXPECT_EQ(SdlAudioDevice::DriversToTry(compiled, true), "");
  EXPECT_EQ(SdlAudioDevice::DriversToTry(compiled, false), "pulseaudio,pipewire,dsp");
  EXPECT_EQ(SdlAudioDevice::DriversToTry({"alsa", "dummy"}, false), "");
}

}  // namespace
