#pragma once
// The window backend's package reader for engine::FileSystem: a name the file system does not
// hold is opened with SDL_RWFromFile, which on Android reads it from the APK's assets (on the
// desktop it only finds real files again). The read keeps to the caller's limit: a size SDL
// reports over it is refused unread, and a stream that goes past it is cut off and refused.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/io/FileSystem.h"

namespace engine {

class SdlPackageReader {
 public:
  static bool Read(const std::string& name, std::vector<uint8_t>& out, FileSystem::ReadError& error,
                   size_t maxBytes);
};

}  // namespace engine
