#include "platform/sdl/WindowPlacement.h"

// Sections: fitting to the displays, the text, the file.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <tuple>

#include <nlohmann/json.hpp>

#include "platform/io/FileSystem.h"

namespace engine {

// ---- fitting to the displays ----

WindowPlacement WindowPlacement::FittedTo(const std::vector<Area>& displays) const {
  WindowPlacement p = *this;
  if (displays.empty()) return p;
  int maxW = 0, maxH = 0;
  for (const Area& a : displays) {
    maxW = std::max(maxW, a.w);
    maxH = std::max(maxH, a.h);
  }
  if (p.width > 0 && p.height > 0) {
    p.width = std::clamp(p.width, k_MinSide, std::max(k_MinSide, maxW));
    p.height = std::clamp(p.height, k_MinSide, std::max(k_MinSide, maxH));
  }
  if (p.hasPosition) {
    constexpr int kGrip = 48;  // enough of the title bar to take hold of
    const int w = p.width > 0 ? p.width : kGrip;
    bool seen = false;
    for (const Area& a : displays) {
      const int left = std::max(p.x, a.x), right = std::min(p.x + std::min(w, kGrip * 4), a.x + a.w);
      const int top = std::max(p.y, a.y), bottom = std::min(p.y + kGrip, a.y + a.h);
      if (right - left >= kGrip && bottom - top >= kGrip) seen = true;
    }
    if (!seen) {
      p.hasPosition = false;
      p.x = p.y = 0;
    }
  }
  return p;
}

// ---- the text ----

std::string WindowPlacement::ToText() const {
  nlohmann::json j;
  j["version"] = k_Version;
  j["width"] = width;
  j["height"] = height;
  if (hasPosition) {
    j["x"] = x;
    j["y"] = y;
  }
  j["maximized"] = maximized;
  j["fullscreen"] = fullscreen;
  return j.dump(2) + "\n";
}

bool WindowPlacement::Parse(std::string_view text, WindowPlacement& out, std::string& why) {
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    why = "it is not a JSON object";
    return false;
  }
  WindowPlacement read;
  for (const auto& [name, field, low, high] :
       {std::tuple{"width", &read.width, k_MinSide, k_MaxSide}, std::tuple{"height", &read.height, k_MinSide, k_MaxSide},
        std::tuple{"x", &read.x, -100000, 100000}, std::tuple{"y", &read.y, -100000, 100000}}) {
    auto it = j.find(name);
    if (it == j.end()) continue;
    if (!it->is_number_integer() || it->get<long long>() < low || it->get<long long>() > high) {
      why = std::string("\"") + name + "\" is not a whole number from " + std::to_string(low) + " to " +
            std::to_string(high);
      return false;
    }
    *field = it->get<int>();
  }
  if ((j.contains("width") != j.contains("height")) || (j.contains("x") != j.contains("y"))) {
    why = "it gives only one of a pair (width and height, x and y)";
    return false;
  }
  read.hasPosition = j.contains("x");
  for (const auto& [name, field] : {std::pair{"maximized", &read.maximized}, std::pair{"fullscreen", &read.fullscreen}}) {
    auto it = j.find(name);
    if (it == j.end()) continue;
    if (!it->is_boolean()) {
      why = std::string("\"") + name + "\" is not true or false";
      return false;
    }
    *field = it->get<bool>();
  }
  out = read;
  return true;
}

// ---- the file ----

bool WindowPlacement::Load(const std::string& path, WindowPlacement& out, std::string& why) {
  why.clear();
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT) return false;  // never saved yet
  std::vector<uint8_t> bytes;
  FileSystem::ReadError error;
  if (!FileSystem::ReadAll(path, bytes, error, 64u << 10)) {
    why = error.Describe(path);
    return false;
  }
  return Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), out, why);
}

bool WindowPlacement::Save(const std::string& path, std::string& why) const {
  const std::string text = ToText();
  const std::string tmp = path + ".tmp";
  ::unlink(tmp.c_str());
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = "cannot create " + tmp + ": " + std::strerror(errno);
    return false;
  }
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
  const int code = errno;
  if (::close(fd) != 0 || !written) {
    why = "cannot write " + tmp + ": " + std::strerror(written ? errno : code);
    ::unlink(tmp.c_str());
    return false;
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    why = "cannot rename " + tmp + " to " + path + ": " + std::strerror(errno);
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

}  // namespace engine
