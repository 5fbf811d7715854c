// alley-runner as players and scripts start it: the scene list, a scene by name, wrong
// arguments refused with the usage and status 2, and a headless run of the snake game to
// its end. It runs the binary built beside this test program (CTest runs tests in the
// build folder); its scratch files go into this test's folder.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <iterator>
#include <string>
#include <vector>

#include "content/scenes/GameScenes.h"
#include "progress/DataFolderLock.h"
#include "support/ScratchFolder.h"
#include "AppVersion.h"

namespace {

class AlleyRunnerTool : public ::testing::Test {
 protected:
  void SetUp() override {
    tool = std::filesystem::absolute("alley-runner").string();
    if (!std::filesystem::exists(tool)) GTEST_SKIP() << "alley-runner is not built beside the tests";
    ASSERT_FALSE(scratch.path().empty());
  }
  int Run(const std::string& args) { return RunWith("", args); }
  // With `env` ("NAME=value " pairs) before the program.
  int RunWith(const std::string& env, const std::string& args) {
    const std::string cmd = env + "TMPDIR='" + scratch.path() + "' '" + tool + "' " + args + " >'" + scratch.path() +
                            "/out.txt' 2>'" + scratch.path() + "/err.txt' </dev/null";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Read(const char* name) const {
    std::ifstream in(scratch.path() + "/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static std::string SceneList() {
    std::string out;
    for (const engine::SceneEntry& e : GameScenes::BuildList()) out += e.name + "\n";
    return out;
  }
  std::string tool;
  testing_support::ScratchFolder scratch;
};

TEST_F(AlleyRunnerTool, ListsTheBuildListOneNamePerLine) {
  ASSERT_EQ(Run("--list-scenes"), 0);
  EXPECT_EQ(Read("out.txt"), SceneList());
  EXPECT_EQ(SceneList().substr(0, 6), "Title\n") << "the game starts on the title";
}

TEST_F(AlleyRunnerTool, RefusesWrongArgumentsWithTheUsage) {
  const char* bad[] = {"--seconds x", "--seconds", "--seconds 1e40", "--seconds -1", "--seconds nan",
                       "--bogus", "--headless extra", "--scene", "--size 10x10", "--size 800",
                       "--scene=", "--headless=yes", "--size=10x10"};
  for (const char* args : bad) {
    EXPECT_EQ(Run(args), 2) << args;
    EXPECT_NE(Read("err.txt").find("usage: alley-runner"), std::string::npos) << args;
    EXPECT_EQ(Read("out.txt"), "") << args;
  }
}

// getopt_long's forms: "--name=value" as well as "--name value", options in any order.
TEST_F(AlleyRunnerTool, TakesTheValueAfterAnEqualsSignToo) {
  ASSERT_EQ(Run("--seconds=0.5 --headless --scene=SnakeScene"), 0) << Read("err.txt");
  EXPECT_NE(Read("out.txt").find("the scene SnakeScene for 0.5 s"), std::string::npos) << Read("out.txt");
}

// Every program says its version (the project's, from the build) and its help, exit 0.
TEST_F(AlleyRunnerTool, EveryProgramPrintsItsVersionAndHelp) {
  for (const char* program : {"alley-runner", "alley-save", "alley-mesh", "alley-sim"}) {
    SCOPED_TRACE(program);
    tool = std::filesystem::absolute(program).string();
    ASSERT_TRUE(std::filesystem::exists(tool));
    ASSERT_EQ(Run("--version"), 0);
    EXPECT_EQ(Read("out.txt"), std::string(program) + " " + kAppVersion + "\n");
    ASSERT_EQ(Run("--help"), 0);
    EXPECT_EQ(Read("out.txt").rfind(std::string("Usage: ") + program + " ", 0), 0u) << Read("out.txt");
    EXPECT_EQ(Read("err.txt"), "");
  }
}

TEST_F(AlleyRunnerTool, AnUnknownSceneIsNamedAndTheListGoesToStandardError) {
  EXPECT_EQ(Run("--headless --scene Nowhere"), 2);
  const std::string err = Read("err.txt");
  EXPECT_NE(err.find("no scene named 'Nowhere'"), std::string::npos) << err;
  EXPECT_NE(err.find(SceneList()), std::string::npos) << err;
}

TEST_F(AlleyRunnerTool, RunsTheSnakeGameHeadlessToItsEndAndBackToTheMenu) {
  ASSERT_EQ(Run("--headless --scene SnakeScene --seconds 12"), 0) << Read("err.txt");
  EXPECT_NE(Read("out.txt").find("the scene at the end: MenuScene"), std::string::npos) << Read("out.txt");
  ASSERT_EQ(Run("--headless --seconds 0.5"), 0) << Read("err.txt");
  EXPECT_NE(Read("out.txt").find("the scene at the end: Title"), std::string::npos) << Read("out.txt");
  std::filesystem::remove(scratch.path() + "/out.txt");
  std::filesystem::remove(scratch.path() + "/err.txt");
  EXPECT_TRUE(std::filesystem::is_empty(scratch.path())) << "the headless data folder was removed";
}

// A fresh install's first missions come from its own start: four installs made one after
// the other do not all get the same ones (they did: the random generator stood at its fixed
// start until a run seeded it). Each install is the game's own start in an off-screen
// window, with a home of its own inside this test's folder. The missions are the only
// drawn part of a first save, so the saves differ where the missions do; four equal ones
// by chance would come about once in some sixty million starts.
TEST_F(AlleyRunnerTool, EveryFreshInstallDrawsItsOwnFirstMissions) {
  std::vector<std::string> saves;
  for (int i = 0; i < 4; ++i) {
    const std::string home = scratch.path() + "/home" + std::to_string(i);
    std::filesystem::create_directories(home);
    const std::string env = "HOME='" + home + "' XDG_DATA_HOME='" + home + "/data' XDG_CONFIG_HOME='" + home +
                            "/config' XDG_STATE_HOME='" + home + "/state' SDL_VIDEODRIVER=offscreen " +
                            // The GL driver keeps memory until exit: no leak check there.
                            "SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 ASAN_OPTIONS=detect_leaks=0 ";
    const int status = RunWith(env, "--seconds 0.2");
    if (status == 1 && Read("err.txt").find("could not open") != std::string::npos)
      GTEST_SKIP() << "no off-screen window here: " << Read("err.txt");
    ASSERT_EQ(status, 0) << Read("err.txt");
    std::ifstream in(home + "/data/alley-runner/save.bin", std::ios::binary);
    ASSERT_TRUE(in) << "the first start wrote its save";
    saves.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool allSame = true;
  for (const std::string& save : saves) allSame = allSame && save == saves[0];
  EXPECT_FALSE(allSame) << "every install started with the same missions";
}

// The game's own start in a window (off screen here, with no display to show a message box
// on) refuses to run where it could not keep the player's progress safe, and says why:
// with no HOME and no XDG_DATA_HOME it saved into the folder it was started in and exited
// 0; with its data folder in use by another copy of the game both saved over each other.
// Either way it now exits 1 before anything is written. Everything the runs may write is
// inside this test's scratch folder: the home folder and the folder the game starts in.
TEST_F(AlleyRunnerTool, AStartWithoutADataFolderOrWithItInUseWritesNothingAndEndsWithStatusOne) {
  const std::string home = scratch.path() + "/home";
  const std::string start = scratch.path() + "/start";
  const std::string data = home + "/.local/share/alley-runner";
  std::filesystem::create_directories(data);
  std::filesystem::create_directories(start);
  auto startGame = [&](const std::string& env) {
    // The GL driver keeps memory until exit: no leak check there, as for the window suites.
    const std::string cmd = "cd '" + start + "' && env -i PATH=/usr/bin:/bin SDL_VIDEODRIVER=offscreen " +
                            "SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 ASAN_OPTIONS=detect_leaks=0 " + env +
                            " timeout 60 '" + tool + "' --seconds 1 >'" + scratch.path() + "/out.txt' 2>'" +
                            scratch.path() + "/err.txt' </dev/null";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  auto files = [](const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
      names.push_back(std::filesystem::relative(e.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
  };

  EXPECT_EQ(startGame(""), 1);
  EXPECT_NE(Read("err.txt").find("There is no folder to keep your progress in"), std::string::npos) << Read("err.txt");
  EXPECT_EQ(files(start), std::vector<std::string>{}) << "nothing in the folder it was started in";

  {
    DataFolderLock other;  // as another copy of the game holds it
    std::string why;
    ASSERT_EQ(other.Take(data, why), DataFolderLock::Result::Held) << why;
    EXPECT_EQ(startGame("HOME='" + home + "'"), 1);
    EXPECT_NE(Read("err.txt").find("The data folder " + data + " is in use by another copy of the game"), std::string::npos)
        << Read("err.txt");
    EXPECT_EQ(files(data), std::vector<std::string>{DataFolderLock::k_FileName});
  }
  // Once the other copy has gone, the game starts and saves there.
  EXPECT_EQ(startGame("HOME='" + home + "'"), 0) << Read("err.txt");
  EXPECT_TRUE(std::filesystem::is_regular_file(data + "/save.bin"));
  EXPECT_EQ(files(start), std::vector<std::string>{});
}

}  // namespace
