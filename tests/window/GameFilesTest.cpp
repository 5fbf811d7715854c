// The game's own files through the window backend: the font comes from the data folder
// before the system's copy (a damaged copy is passed over, never read past its end), the build folder holds the data folder a game run from it uses,
// the backend finds it and reads names the file system lacks through SDL while it is up,
// and SDL's reads keep to the limit.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/io/FileSystem.h"
#include "platform/sdl/detail/FontAtlas.h"
#include "platform/sdl/detail/GlesRenderer.h"
#include "platform/sdl/SdlBackend.h"
#include "platform/sdl/SdlPackageReader.h"
#include "support/ScratchFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class GameFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(scratch.path().empty());
    saved = FileSystem::dataFolder();
  }
  void TearDown() override { FileSystem::SetDataFolder(saved); }
  std::string Put(const std::string& name, const std::string& bytes) {
    const std::string path = scratch.path() + "/" + name;
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  testing_support::ScratchFolder scratch;
  std::string saved;
};

TEST_F(GameFilesTest, TheFontComesFromTheDataFolderBeforeTheSystemsCopy) {
  if (!fs::exists(FontAtlas::kSystemPath)) GTEST_SKIP() << "DejaVu Sans is not installed";
  const std::string ours = scratch.path() + "/ours/fonts/DejaVuSans.ttf";
  fs::create_directories(fs::path(ours).parent_path());
  fs::copy_file(FontAtlas::kSystemPath, ours);
  Put("broken/fonts/DejaVuSans.ttf", "not a font at all");
  {  // a copy cut short: its tables point past the end
    std::ifstream in(FontAtlas::kSystemPath, std::ios::binary);
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    Put("cut/fonts/DejaVuSans.ttf", head);
  }
  fs::create_directories(scratch.path() + "/empty");
  struct Case {
    const char* folder;
    std::string expected;
  };
  const Case cases[] = {
      {"ours", ours},
      {"empty", FontAtlas::kSystemPath},
      {"broken", FontAtlas::kSystemPath},
      {"cut", FontAtlas::kSystemPath},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    FileSystem::SetDataFolder(scratch.path() + "/" + c.folder);
    FontAtlas font;
    ASSERT_TRUE(font.Load());
    EXPECT_EQ(font.path(), c.expected);
  }
}

// CTest runs the tests in the build folder, where the programs are.
TEST_F(GameFilesTest, TheBuildFolderHoldsTheDataFolderWithTheFont) {
  const std::string folder = FileSystem::FindDataFolder(fs::current_path().string(), SdlBackend::kDataName);
  ASSERT_EQ(folder, (fs::current_path() / "share" / "games" / SdlBackend::kDataName).string());
  FileSystem::SetDataFolder(folder);
  FontAtlas font;
  ASSERT_TRUE(font.Load());
  EXPECT_EQ(font.path(), folder + "/" + FontAtlas::kDataName);
}

TEST_F(GameFilesTest, TheBackendFindsTheDataFolderAndReadsThroughSdlWhileItIsUp) {
  FileSystem::SetDataFolder("");
  {
    Engine engine;
    SdlBackendOptions o;
    o.window.width = 64;
    o.window.height = 64;
    o.audio = false;
    o.verbose = false;
    o.setDataPath = false;
    SdlBackend backend(engine, o);
    if (backend.displayUnavailable()) GTEST_SKIP() << backend.error();
    ASSERT_TRUE(backend.ok()) << backend.error();
    EXPECT_EQ(FileSystem::dataFolder(), (fs::current_path() / "share" / "games" / SdlBackend::kDataName).string());
    EXPECT_TRUE(FileSystem::hasPackageReader());
    EXPECT_TRUE(backend.renderer().font().loaded());
  }
  EXPECT_FALSE(FileSystem::hasPackageReader());
}

TEST_F(GameFilesTest, SdlReadsKeepToTheLimit) {
  const std::string path = Put("data.bin", std::string(100, 'd'));
  struct Case {
    std::string name;
    size_t limit;
    FileSystem::ReadStatus status;
  };
  const Case cases[] = {
      {path, 100, FileSystem::ReadStatus::Ok},
      {path, 99, FileSystem::ReadStatus::TooLarge},
      {scratch.path() + "/missing.bin", 100, FileSystem::ReadStatus::CannotOpen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " within " + std::to_string(c.limit));
    std::vector<uint8_t> out;
    FileSystem::ReadError e;
    EXPECT_EQ(SdlPackageReader::Read(c.name, out, e, c.limit), c.status == FileSystem::ReadStatus::Ok);
    EXPECT_EQ(e.status, c.status);
    EXPECT_EQ(out.size(), c.status == FileSystem::ReadStatus::Ok ? 100u : 0u);
  }
}

}  // namespace
