// The desktop's folders for the player's files: the XDG variables and their fallbacks under
// HOME (a relative or empty variable passed over), the folder SDL_GetPrefPath gave earlier
// versions, and making a folder with its parents.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/app/DesktopFolders.h"
#include "support/ScratchFolder.h"

using engine::DesktopFolders;

namespace {

DesktopFolders::Environment Env(std::map<std::string, std::string> vars) {
  return [vars = std::move(vars)](const char* name) -> const char* {
    auto it = vars.find(name);
    return it == vars.end() ? nullptr : it->second.c_str();
  };
}

TEST(DesktopFoldersTest, FollowTheXdgVariablesElseHome) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> env;
    std::string data, config, state;
  };
  const Case cases[] = {
      {"only HOME", {{"HOME", "/home/ann"}},
       "/home/ann/.local/share/game", "/home/ann/.config/game", "/home/ann/.local/state/game"},
      {"every variable",
       {{"HOME", "/home/ann"}, {"XDG_DATA_HOME", "/d"}, {"XDG_CONFIG_HOME", "/c/"}, {"XDG_STATE_HOME", "/s"}},
       "/d/game", "/c/game", "/s/game"},
      {"relative and empty variables are passed over",
       {{"HOME", "/home/ann/"}, {"XDG_DATA_HOME", "data"}, {"XDG_CONFIG_HOME", ""}, {"XDG_STATE_HOME", "./s"}},
       "/home/ann/.local/share/game", "/home/ann/.config/game", "/home/ann/.local/state/game"},
      {"HOME is the root", {{"HOME", "/"}}, "/.local/share/game", "/.config/game", "/.local/state/game"},
      {"no HOME, one variable", {{"XDG_CONFIG_HOME", "/c"}}, "", "/c/game", ""},
      {"nothing", {}, "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DesktopFolders f = DesktopFolders::For("game", Env(c.env));
    EXPECT_EQ(f.data, c.data);
    EXPECT_EQ(f.config, c.config);
    EXPECT_EQ(f.state, c.state);
  }
}

// SDL's rule, which earlier versions kept their files by: XDG_DATA_HOME whenever it is set.
TEST(DesktopFoldersTest, ThePrefPathIsWhereSdlPutIt) {
  EXPECT_EQ(DesktopFolders::PrefPath("Org", "App", Env({{"HOME", "/home/ann"}})), "/home/ann/.local/share/Org/App");
  EXPECT_EQ(DesktopFolders::PrefPath("Org", "App", Env({{"HOME", "/h"}, {"XDG_DATA_HOME", "/x/"}})), "/x/Org/App");
  EXPECT_EQ(DesktopFolders::PrefPath("Org", "App", Env({{"HOME", "/h"}, {"XDG_DATA_HOME", "rel"}})), "rel/Org/App");
  EXPECT_EQ(DesktopFolders::PrefPath("Org", "App", Env({})), "");
}

TEST(DesktopFoldersTest, MakeCreatesTheMissingFoldersForTheOwnerOnly) {
  testing_support::ScratchFolder scratch;
  ASSERT_FALSE(scratch.path().empty());
  const std::string folder = scratch.path() + "/a/b/game";
  std::string why;
  ASSERT_TRUE(DesktopFolders::Make(folder, why)) << why;
  struct stat st;
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_TRUE(DesktopFolders::Make(folder + "/", why)) << "a folder that is there is fine";

  std::ofstream(scratch.path() + "/file") << "x";
  EXPECT_FALSE(DesktopFolders::Make(scratch.path() + "/file/game", why));
  EXPECT_NE(why.find("is not a folder"), std::string::npos) << why;
  EXPECT_FALSE(DesktopFolders::Make("", why));
}

}  // namespace
