#include "mesh/WavefrontObj.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/io/FileSystem.h"

using engine::Vector3;

namespace {

// A carriage return counts as space, so files with CRLF line ends parse like those with LF. The
// newline itself is already removed by getline.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The next whitespace-separated token of `line` from `pos`; empty at the end.
std::string_view Token(std::string_view line, size_t& pos) {
  while (pos < line.size() && IsSpace(line[pos])) ++pos;
  const size_t start = pos;
  while (pos < line.size() && !IsSpace(line[pos])) ++pos;
  return line.substr(start, pos - start);
}

bool ParseFloat(std::string_view s, float& out) {
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
#else
  // A C++ library without from_chars for floats (the web build's libc++ 13): strtof on a
  // copy, held to what from_chars takes (no leading space, no hexadecimal, no overflow).
  const std::string_view digits = !s.empty() && s[0] == '-' ? s.substr(1) : s;
  if (digits.empty() || IsSpace(digits[0]) || digits[0] == '\n' || digits.starts_with("0x") || digits.starts_with("0X"))
    return false;
  const std::string copy(s);
  char* end = nullptr;
  errno = 0;
  const float v = std::strtof(copy.c_str(), &end);
  if (errno == ERANGE || end != copy.c_str() + copy.size()) return false;
  out = v;
  return true;
#endif
}

bool ParseInt(std::string_view s, long long& out) {
  if (!s.empty() && s[0] == '+') s.remove_prefix(1);
  const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

std::string At(size_t line, const std::string& what) { return "line " + std::to_string(line) + ": " + what; }

}  // namespace

bool WavefrontObj::Read(std::istream& in, std::vector<Vector3>& vertices, std::vector<uint32_t>& indices,
                        std::string& error) {
  vertices.clear();
  indices.clear();
  error.clear();
  // The line is kept with each corner so that the check after the loop can still name the place of
  // a bad index.
  struct Corner {
    long long index;  // 0-based, not yet checked against the vertex count
    size_t line;
  };
  std::vector<Corner> corners;  // three per triangle
  std::vector<long long> face;
  std::string text;
  size_t lineNo = 0;
  while (std::getline(in, text)) {
    ++lineNo;
    std::string_view line(text);
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    size_t pos = 0;
    const std::string_view key = Token(line, pos);
    if (key.empty()) continue;
    if (key == "v") {
      float xyz[3];
      for (float& c : xyz) {
        const std::string_view t = Token(line, pos);
        if (!ParseFloat(t, c)) {
          error = At(lineNo, t.empty() ? "a vertex needs three numbers" : "'" + std::string(t) + "' is not a number");
          return false;
        }
      }
      while (!Token(line, pos).empty()) {
      }  // a weight or a colour: not needed
      vertices.push_back({xyz[0], xyz[1], xyz[2]});
    } else if (key == "f") {
      face.clear();
      for (std::string_view t = Token(line, pos); !t.empty(); t = Token(line, pos)) {
        // Without a slash, find gives npos and substr keeps the whole token; "7/2/3" gives "7".
        const std::string_view first = t.substr(0, t.find('/'));
        long long i = 0;
        if (!ParseInt(first, i) || i == 0) {
          error = At(lineNo, "'" + std::string(t) + "' is not a vertex index");
          return false;
        }
        if (i < 0) {
          // Counts back from the vertices read so far: after 5 vertices, -1 becomes 4 and -5
          // becomes 0, while -6 stays negative and is refused.
          i += static_cast<long long>(vertices.size());
          if (i < 0) {
            error = At(lineNo, "the relative index " + std::string(first) + " reaches before the first vertex");
            return false;
          }
        } else {
          i -= 1;
        }
        face.push_back(i);
      }
      if (face.size() < 3) {
        error = At(lineNo, "a face needs at least three corners");
        return false;
      }
      // Fans the polygon from its first corner: corners a b c d give a b c and a c d. Winding is
      // kept.
      for (size_t k = 1; k + 1 < face.size(); ++k)
        for (long long c : {face[0], face[k], face[k + 1]}) corners.push_back({c, lineNo});
    } else if (key == "vn" || key == "vt" || key == "vp" || key == "o" || key == "g" || key == "s" ||
               key == "usemtl" || key == "mtllib") {
      continue;
    } else {
      error = At(lineNo, "'" + std::string(key) + "' lines cannot be read (only vertices and faces)");
      return false;
    }
  }
  // The loop also ends at a normal end of file; only bad() tells a real read error from that.
  if (in.bad()) {
    error = "the file could not be read to its end";
    return false;
  }
  // Faces may name vertices that come later in the file: checked once all are known.
  indices.reserve(corners.size());
  for (const Corner& c : corners) {
    // Negative indices were refused while parsing, so only the upper bound is left to check. The
    // message adds 1 to return to the file's 1-based numbering.
    if (c.index >= static_cast<long long>(vertices.size())) {
      error = At(c.line, "vertex " + std::to_string(c.index + 1) + " does not exist (" +
                             std::to_string(vertices.size()) + " vertices)");
      // Drops the indices converted so far, so a failed read leaves no partial triangle list. The
      // vertices stay filled.
      indices.clear();
      return false;
    }
    indices.push_back(static_cast<uint32_t>(c.index));
  }
  return true;
}

bool WavefrontObj::ReadFile(const std::string& path, std::vector<Vector3>& vertices, std::vector<uint32_t>& indices,
                            std::string& error) {
  using Status = engine::FileSystem::ReadStatus;
  std::vector<uint8_t> bytes;
  engine::FileSystem::ReadError e;
  if (!engine::FileSystem::ReadAll(path, bytes, e)) {
    vertices.clear();
    indices.clear();
    switch (e.status) {
      case Status::NotAFile: error = "not a regular file (" + e.detail + ")"; break;
      case Status::TooLarge: error = "the file is too large (" + std::to_string(e.size) + " bytes)"; break;
      case Status::CannotRead: error = "cannot read the file: " + e.detail; break;
      default: error = "cannot open the file: " + e.detail; break;
    }
    return false;
  }
  std::istringstream in(std::string(bytes.begin(), bytes.end()));
  return Read(in, vertices, indices, error);
}

bool WavefrontObj::Write(std::ostream& out, std::span<const Vector3> vertices, std::span<const uint32_t> indices) {
  char buf[96];
  for (const Vector3& v : vertices) {
    // Nine significant digits are enough for a float to read back as the same value.
    std::snprintf(buf, sizeof buf, "v %.9g %.9g %.9g\n", static_cast<double>(v.x), static_cast<double>(v.y),
                  static_cast<double>(v.z));
    out << buf;
  }
  // Steps by whole triangles; one or two leftover indices at the end are not written.
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    std::snprintf(buf, sizeof buf, "f %u %u %u\n", indices[i] + 1, indices[i + 1] + 1, indices[i + 2] + 1);
    out << buf;
  }
  // Flushing before the test lets a failure to write buffered text show in the result.
  out.flush();
  return static_cast<bool>(out);
}

bool WavefrontObj::WriteFile(const std::string& path, std::span<const Vector3> vertices,
                             std::span<const uint32_t> indices, std::string& error) {
  std::ofstream out(path, std::ios::trunc);
  if (!out || !Write(out, vertices, indices)) {
    error = "cannot write the file";
    return false;
  }
  // Closing can fail too, so the stream is tested again before success is reported.
  out.close();
  if (!out) {
    error = "cannot write the file";
    return false;
  }
  return true;
}
