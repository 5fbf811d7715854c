// alley-icon: writes the game's icon as PNGs into an icon theme folder, one per size, as the
// desktop looks them up: FOLDER/<size>x<size>/apps/alley-runner.png. Run by the build.
//
//   alley-icon FOLDER SIZE...
//
// Exit status: 0 written, 1 a file could not be written, 2 wrong arguments.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "content/menus/AppIcon.h"
#include "platform/app/Debug.h"
#include "platform/sdl/ScreenshotWriter.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: alley-icon FOLDER SIZE...\n");
    return 2;
  }
  engine::Debug::SetEchoToStderr(false);
  const std::filesystem::path root = argv[1];
  for (int i = 2; i < argc; ++i) {
    char* end = nullptr;
    errno = 0;
    const long size = std::strtol(argv[i], &end, 10);
    if (errno != 0 || end == argv[i] || *end != '\0' || size < 16 || size > 1024) {
      std::fprintf(stderr, "alley-icon: a size is a number of pixels from 16 to 1024, not %s\n", argv[i]);
      return 2;
    }
    const std::string side = std::to_string(size);
    const std::filesystem::path folder = root / (side + "x" + side) / "apps";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string path = (folder / "alley-runner.png").string();
    std::string why;
    const int s = static_cast<int>(size);
    if (!engine::ScreenshotWriter::WritePng(path, s, s, AppIcon::Paint(s), &why)) {
      std::fprintf(stderr, "alley-icon: cannot write %s: %s\n", path.c_str(), why.c_str());
      return 1;
    }
  }
  return 0;
}
