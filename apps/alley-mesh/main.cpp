// alley-mesh: the blade's cut, run on a Wavefront OBJ mesh with the game's own cutting code.
//
//   alley-mesh slice IN.obj --plane NX NY NZ D [--out-a A.obj] [--out-b B.obj]
//
// The plane is the points p with dot(n, p) + D = 0 (n is scaled to unit length, D with it);
// side A is the positive side. Prints one JSON object: the mesh's size, the plane, the
// outcome ("cut", "missed", "abandoned" with the reason), per side the triangles and the
// cap triangles among them, the cut points and the milliseconds the cut took (both pieces
// built). After a cut, --out-a and --out-b write the pieces as OBJ files.
//
// Exit status: 0 done (whatever the outcome); 1 the input cannot be read or a piece cannot
// be written (a one-line reason on stderr, with the line number for bad OBJ text); 2 wrong
// arguments.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "mesh/MeshCut.h"
#include "mesh/WavefrontObj.h"

namespace {

const char* const kUsage = "usage: alley-mesh slice IN.obj --plane NX NY NZ D [--out-a A.obj] [--out-b B.obj]\n";

const char* const kHelp =
    "alley-mesh: cut a Wavefront OBJ mesh by a plane with the game's blade cut.\n"
    "\n"
    "  alley-mesh slice IN.obj --plane NX NY NZ D [--out-a A.obj] [--out-b B.obj]\n"
    "      cut IN.obj (vertex positions and faces; faces with more corners are fanned) by\n"
    "      the plane dot(n, p) + D = 0; side A is where dot(n, p) + D > 0. Prints a JSON\n"
    "      summary; after a cut, writes side A and side B as OBJ files when asked.\n"
    "  alley-mesh --help\n"
    "\n"
    "Exit status: 0 done (cut, missed or abandoned); 1 the input cannot be read or an\n"
    "output cannot be written; 2 wrong arguments.\n";

int BadArguments(const std::string& why) {
  std::fprintf(stderr, "alley-mesh: %s\n%s", why.c_str(), kUsage);
  return 2;
}

bool Number(const char* text, float& out) {
  char* end = nullptr;
  out = std::strtof(text, &end);
  return end != text && *end == '\0' && std::isfinite(out);
}

const char* OutcomeName(MeshCut::Outcome o) {
  switch (o) {
    case MeshCut::Outcome::Cut: return "cut";
    case MeshCut::Outcome::Missed: return "missed";
    case MeshCut::Outcome::Abandoned: return "abandoned";
  }
  return "abandoned";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kHelp, stdout);
    return 0;
  }
  if (argc < 2 || std::strcmp(argv[1], "slice") != 0) return BadArguments(argc < 2 ? "no command" : "unknown command");
  std::string input, outA, outB;
  bool havePlane = false;
  float plane[4] = {0, 0, 0, 0};
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--plane") {
      if (i + 4 >= argc) return BadArguments("--plane needs four numbers");
      for (float& p : plane)
        if (!Number(argv[++i], p)) return BadArguments(std::string("'") + argv[i] + "' is not a finite number");
      havePlane = true;
    } else if (arg == "--out-a" || arg == "--out-b") {
      if (i + 1 >= argc) return BadArguments(arg + " needs a file name");
      (arg == "--out-a" ? outA : outB) = argv[++i];
    } else if (!arg.empty() && arg[0] == '-') {
      return BadArguments("unknown option " + arg);
    } else if (input.empty()) {
      input = arg;
    } else {
      return BadArguments("more than one input mesh");
    }
  }
  if (input.empty()) return BadArguments("no input mesh");
  if (!havePlane) return BadArguments("no --plane");
  const engine::Vector3 n(plane[0], plane[1], plane[2]);
  const float length = glm::length(n);
  if (!(length > 0.0f) || !std::isfinite(length)) return BadArguments("the plane's normal has no length");

  std::vector<engine::Vector3> vertices;
  std::vector<uint32_t> indices;
  std::string error;
  if (!WavefrontObj::ReadFile(input, vertices, indices, error)) {
    std::fprintf(stderr, "alley-mesh: %s: %s\n", input.c_str(), error.c_str());
    return 1;
  }

  MeshCut::Plane cutPlane;
  cutPlane.normal = n / length;
  cutPlane.d = plane[3] / length;
  MeshCut cut;
  std::vector<engine::Vector3> pieceA, pieceB;
  std::vector<uint32_t> indicesA, indicesB;
  const auto t0 = std::chrono::steady_clock::now();
  const MeshCut::Outcome outcome = cut.Cut(vertices, indices, engine::Matrix4x4(1.0f), cutPlane);
  if (outcome == MeshCut::Outcome::Cut) {
    MeshCut::BuildPiece(cut.sideA(), pieceA, indicesA);
    MeshCut::BuildPiece(cut.sideB(), pieceB, indicesB);
  }
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();

  nlohmann::json written = nlohmann::json::array();
  if (outcome == MeshCut::Outcome::Cut) {
    const struct {
      const std::string& path;
      const std::vector<engine::Vector3>& v;
      const std::vector<uint32_t>& i;
    } outs[] = {{outA, pieceA, indicesA}, {outB, pieceB, indicesB}};
    for (const auto& o : outs) {
      if (o.path.empty()) continue;
      if (!WavefrontObj::WriteFile(o.path, o.v, o.i, error)) {
        std::fprintf(stderr, "alley-mesh: %s: %s\n", o.path.c_str(), error.c_str());
        return 1;
      }
      written.push_back(o.path);
    }
  }

  nlohmann::json j;
  j["input"] = input;
  j["vertices"] = vertices.size();
  j["triangles"] = indices.size() / 3;
  j["plane"] = {{"normal", {cutPlane.normal.x, cutPlane.normal.y, cutPlane.normal.z}}, {"d", cutPlane.d}};
  j["outcome"] = OutcomeName(outcome);
  j["abandoned"] = outcome == MeshCut::Outcome::Abandoned;
  if (outcome == MeshCut::Outcome::Abandoned) j["reason"] = MeshCut::Describe(cut.problem());
  j["sideA"] = {{"triangles", cut.sideA().size()}, {"capTriangles", cut.capTriangles()}};
  j["sideB"] = {{"triangles", cut.sideB().size()}, {"capTriangles", cut.capTriangles()}};
  j["cutPoints"] = cut.cutPoints().size();
  j["milliseconds"] = ms;
  j["written"] = written;
  std::printf("%s\n", j.dump(2).c_str());
  return 0;
}
