#include "platform/sdl/SdlPackageReader.h"

#include <SDL.h>

namespace engine {

bool SdlPackageReader::Read(const std::string& name, std::vector<uint8_t>& out, FileSystem::ReadError& error,
                            size_t maxBytes) {
  using Status = FileSystem::ReadStatus;
  out.clear();
  SDL_RWops* rw = SDL_RWFromFile(name.c_str(), "rb");
  if (!rw) {
    error = {Status::CannotOpen, SDL_GetError(), 0};
    return false;
  }
  // -1 when the stream cannot tell; the loop below still keeps to the limit.
  const Sint64 size = SDL_RWsize(rw);
  if (size > 0 && static_cast<uint64_t>(size) > maxBytes) {
    SDL_RWclose(rw);
    error = {Status::TooLarge, {}, static_cast<uint64_t>(size)};
    return false;
  }
  if (size > 0) out.reserve(static_cast<size_t>(size));
  uint8_t buf[16384];
  for (;;) {
    const size_t n = SDL_RWread(rw, buf, 1, sizeof buf);
    if (n == 0) break;
    if (out.size() + n > maxBytes) {
      SDL_RWclose(rw);
      error = {Status::TooLarge, {}, out.size() + n};
      out.clear();
      return false;
    }
    out.insert(out.end(), buf, buf + n);
  }
  // SDL_RWread gives 0 at the end and on an error alike; a short read of a known size is an error.
  const bool complete = size < 0 || out.size() == static_cast<size_t>(size);
  const std::string why = complete ? std::string() : std::string(SDL_GetError());
  SDL_RWclose(rw);
  if (!complete) {
    error = {Status::CannotRead, why.empty() ? "the stream ended early" : why, 0};
    out.clear();
    return false;
  }
  return true;
}

}  // namespace engine
