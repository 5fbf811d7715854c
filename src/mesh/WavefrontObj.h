#pragma once
// Wavefront OBJ meshes as the mesh tools read and write them: vertex positions ("v x y z",
// extra numbers after z ignored) and faces ("f" with 3 or more corners, each "i", "i/t",
// "i/t/n" or "i//n"; 1-based, or negative counting back from the last vertex so far; faces
// with more corners are fanned from their first corner). Normals, texture coordinates,
// groups, objects, smoothing and material lines are skipped; anything else (lines, points,
// curves, a malformed number or index) is an error that names its line.

#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Math.h"

class WavefrontObj {
 public:
  // Reads positions and triangles; false with `error` set ("line 12: ...") when the text
  // cannot be read. The vectors are replaced.
  static bool Read(std::istream& in, std::vector<engine::Vector3>& vertices, std::vector<uint32_t>& indices,
                   std::string& error);
  // The same from a file (read through engine::FileSystem); a file that cannot be opened or
  // is not a regular file is an error too.
  static bool ReadFile(const std::string& path, std::vector<engine::Vector3>& vertices,
                       std::vector<uint32_t>& indices, std::string& error);
  // Writes "v" and "f" lines (1-based); false when the stream fails.
  static bool Write(std::ostream& out, std::span<const engine::Vector3> vertices, std::span<const uint32_t> indices);
  static bool WriteFile(const std::string& path, std::span<const engine::Vector3> vertices,
                        std::span<const uint32_t> indices, std::string& error);
};
