// The window's size, place and state between runs: the file's text and what it refuses, the
// placement fitted to the displays there are now, and a real window under a scratch state
// folder that is moved, resized and made full screen, closed and opened again as it was.
// The window's icon is taken.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/Engine.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/WindowPlacement.h"
#include "support/ScratchFolder.h"

using namespace engine;

namespace {

TEST(WindowPlacementTest, TheTextReadsBackAndBadFilesAreRefused) {
  WindowPlacement p;
  p.width = 800;
  p.height = 600;
  p.hasPosition = true;
  p.x = -20;
  p.y = 40;
  p.fullscreen = true;
  WindowPlacement back;
  std::string why;
  ASSERT_TRUE(WindowPlacement::Parse(p.ToText(), back, why)) << why;
  EXPECT_EQ(back, p);
  p.hasPosition = false;
  p.x = p.y = 0;
  ASSERT_TRUE(WindowPlacement::Parse(p.ToText(), back, why)) << why;
  EXPECT_EQ(back, p) << "no place where the desktop told none";

  struct Bad {
    const char* text;
    const char* mention;
  } bad[] = {
      {"[1, 2]", "not a JSON object"},
      {"{\"width\": 800, \"height\": 600", "not a JSON object"},
      {"{\"width\": 100, \"height\": 600}", "\"width\""},
      {"{\"width\": 800.5, \"height\": 600}", "\"width\""},
      {"{\"width\": 800}", "only one of a pair"},
      {"{\"x\": 3}", "only one of a pair"},
      {"{\"fullscreen\": 1}", "\"fullscreen\""},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.text);
    WindowPlacement kept = p;
    EXPECT_FALSE(WindowPlacement::Parse(b.text, kept, why));
    EXPECT_NE(why.find(b.mention), std::string::npos) << why;
    EXPECT_EQ(kept, p) << "left as it was";
  }
}

TEST(WindowPlacementTest, APlacementIsFittedToTheDisplaysThereAreNow) {
  const std::vector<WindowPlacement::Area> two = {{0, 0, 1920, 1040}, {1920, 0, 1280, 1024}};
  struct Case {
    const char* what;
    int w, h, x, y;
    int fitW, fitH;
    bool placed;
  } cases[] = {
      {"on the first display", 800, 600, 100, 50, 800, 600, true},
      {"on the second display", 800, 600, 2500, 300, 800, 600, true},
      {"across both displays", 800, 600, 1900, 300, 800, 600, true},
      {"only its right edge on a display", 800, 600, -780, 300, 800, 600, false},
      {"off every display", 800, 600, 5000, 300, 800, 600, false},
      {"its title bar above the top", 800, 600, 100, -40, 800, 600, false},
      {"larger than any display", 3000, 2000, 0, 0, 1920, 1040, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WindowPlacement p;
    p.width = c.w;
    p.height = c.h;
    p.hasPosition = true;
    p.x = c.x;
    p.y = c.y;
    const WindowPlacement f = p.FittedTo(two);
    EXPECT_EQ(f.width, c.fitW);
    EXPECT_EQ(f.height, c.fitH);
    EXPECT_EQ(f.hasPosition, c.placed);
    if (c.placed) {
      EXPECT_EQ(f.x, c.x);
      EXPECT_EQ(f.y, c.y);
    }
  }
}

// Two runs of a remembering backend under a scratch state folder.
class RememberedWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(home.path().empty());
    ::setenv("XDG_STATE_HOME", home.path().c_str(), 1);
  }
  std::unique_ptr<SdlBackend> Open() {
    SdlBackendOptions o;
    o.window.width = 320;
    o.window.height = 240;
    o.audio = false;
    o.setDataPath = false;
    o.verbose = false;
    o.rememberWindow = true;
    auto b = std::make_unique<SdlBackend>(engine, o);
    if (b->displayUnavailable()) return nullptr;
    EXPECT_TRUE(b->ok()) << b->error();
    return b;
  }
  void Pump(SdlBackend& b) {
    SDL_Delay(50);  // the X server's answers to the moves
    for (int i = 0; i < 3; ++i) b.PumpEvents();
  }
  std::string File() const { return home.path() + "/alley-runner/" + SdlBackend::kWindowFile; }

  testing_support::ScratchFolder home;
  Engine engine;
};

TEST_F(RememberedWindowTest, TheWindowOpensWhereAndAsItWasLeft) {
  {
    auto b = Open();
    if (!b) GTEST_SKIP() << "no display to open a window on";
    EXPECT_FALSE(std::filesystem::exists(File())) << "the first run has nothing to read";
    b->window().SetIcon(16, std::vector<uint8_t>(16 * 16 * 4, 200));
    SDL_SetWindowSize(b->window().sdl(), 400, 300);
    SDL_SetWindowPosition(b->window().sdl(), 60, 70);
    Pump(*b);
  }
  WindowPlacement kept;
  std::string why;
  ASSERT_TRUE(WindowPlacement::Load(File(), kept, why)) << why;
  EXPECT_EQ(kept.width, 400);
  EXPECT_EQ(kept.height, 300);
  EXPECT_FALSE(kept.fullscreen);
  {
    auto b = Open();
    ASSERT_TRUE(b);
    int w = 0, h = 0, x = 0, y = 0;
    SDL_GetWindowSize(b->window().sdl(), &w, &h);
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 300);
    if (kept.hasPosition) {
      SDL_GetWindowPosition(b->window().sdl(), &x, &y);
      EXPECT_EQ(x, kept.x);
      EXPECT_EQ(y, kept.y);
    }
    b->window().ToggleFullscreen();
    Pump(*b);
    ASSERT_TRUE(b->window().isFullscreen());
  }
  ASSERT_TRUE(WindowPlacement::Load(File(), kept, why)) << why;
  EXPECT_TRUE(kept.fullscreen);
  EXPECT_EQ(kept.width, 400) << "the plain window's size, to return to";
  {
    auto b = Open();
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->window().isFullscreen());
  }

  // A damaged file: the default window, and a good file again at the end.
  std::ofstream(File()) << "{ not json";
  {
    auto b = Open();
    ASSERT_TRUE(b);
    int w = 0, h = 0;
    SDL_GetWindowSize(b->window().sdl(), &w, &h);
    EXPECT_EQ(w, 320);
    EXPECT_FALSE(b->window().isFullscreen());
  }
  EXPECT_TRUE(WindowPlacement::Load(File(), kept, why)) << why;
}

}  // namespace
