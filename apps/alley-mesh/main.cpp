// alley-mesh: the blade's cut, run on a Wavefront OBJ mesh with the game's own cutting code.
//
//   alley-mesh slice IN.obj --plane NX NY NZ D [--out-a A.obj] [--out-b B.obj]
//   alley-mesh --help | --version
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

#include <getopt.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "mesh/MeshCut.h"
#include "mesh/WavefrontObj.h"
#include "AppVersion.h"

namespace {

// The help is also the manual page: the build turns `alley-mesh --help` into alley-mesh(1)
// with help2man.
const char* const kSynopsis = "alley-mesh slice IN.obj --plane NX NY NZ D [--out-a A.obj] [--out-b B.obj]\n";

const char* const kHelp =
    "Cut a Wavefront OBJ mesh by a plane with the game's blade cut.\n"
    "\n"
    "IN.obj gives vertex positions and faces (faces with more corners are fanned). The\n"
    "plane is the points p with dot(n, p) + D = 0 (n is scaled to unit length, D with it);\n"
    "side A is where dot(n, p) + D > 0. Prints one JSON object: the mesh's size, the plane,\n"
    "the outcome (\"cut\", \"missed\", or \"abandoned\" with the reason), the triangles and\n"
    "cap triangles of each side, the cut points and the milliseconds the cut took.\n"
    "\n"
    "Options:\n"
    "      --plane NX NY NZ D\n"
    "                     the cutting plane: four numbers, or one argument\n"
    "                     --plane=NX,NY,NZ,D\n"
    "      --out-a=A.obj  after a cut, write side A as an OBJ file\n"
    "      --out-b=B.obj  after a cut, write side B as an OBJ file\n"
    "  -h, --help         show this help and exit\n"
    "      --version      print the version and exit\n"
    "\n"
    "Exit status:\n"
    "  0                  done (cut, missed or abandoned)\n"
    "  1                  the input cannot be read or an output cannot be written (the\n"
    "                     reason on standard error, with the line for bad OBJ text)\n"
    "  2                  wrong arguments\n";

int BadArguments(const std::string& why) {
  std::fprintf(stderr, "alley-mesh: %s\nusage: %s", why.c_str(), kSynopsis);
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

// The four numbers of --plane: "NX,NY,NZ,D" in the option's own argument, or its argument
// and the next three on the command line. False with the reason.
bool ReadPlane(const char* first, int argc, char** argv, float (&plane)[4], std::string& why) {
  std::vector<std::string> parts;
  const std::string given = first;
  if (given.find(',') != std::string::npos) {
    size_t from = 0;
    for (size_t comma; (comma = given.find(',', from)) != std::string::npos; from = comma + 1)
      parts.push_back(given.substr(from, comma - from));
    parts.push_back(given.substr(from));
  } else {
    parts.push_back(given);
    // getopt_long has taken the first number; the other three follow it.
    for (int k = 0; k < 3 && optind < argc; ++k) parts.emplace_back(argv[optind++]);
  }
  if (parts.size() != 4) {
    why = "--plane needs four numbers";
    return false;
  }
  for (int k = 0; k < 4; ++k)
    if (!Number(parts[static_cast<size_t>(k)].c_str(), plane[k])) {
      why = "'" + parts[static_cast<size_t>(k)] + "' is not a finite number";
      return false;
    }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  enum : int { kPlane = 256, kOutA, kOutB, kVersion };
  const option longOptions[] = {
      {"plane", required_argument, nullptr, kPlane}, {"out-a", required_argument, nullptr, kOutA},
      {"out-b", required_argument, nullptr, kOutB},  {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, kVersion},   {nullptr, 0, nullptr, 0},
  };
  std::string input, outA, outB;
  bool havePlane = false;
  float plane[4] = {0, 0, 0, 0};
  opterr = 0;  // the reasons below, with the usage, instead of getopt's own lines
  int c = 0;
  std::string why;
  while ((c = getopt_long(argc, argv, ":h", longOptions, nullptr)) != -1) {
    switch (c) {
      case 'h':
        std::printf("Usage: %s\n%s", kSynopsis, kHelp);
        return 0;
      case kVersion:
        std::printf("alley-mesh %s\n", kAppVersion);
        return 0;
      case kPlane:
        if (!ReadPlane(optarg, argc, argv, plane, why)) return BadArguments(why);
        havePlane = true;
        break;
      case kOutA: outA = optarg; break;
      case kOutB: outB = optarg; break;
      case ':':
        return BadArguments(std::string(argv[optind - 1]) +
                            (std::string(argv[optind - 1]) == "--plane" ? " needs four numbers" : " needs a file name"));
      default: return BadArguments("unknown option " + std::string(argv[optind - 1]));
    }
  }
  // The command and the mesh, wherever they stood among the options (getopt_long moves them
  // to the end).
  if (optind >= argc) return BadArguments("no command");
  if (std::strcmp(argv[optind], "slice") != 0) return BadArguments("unknown command");
  if (optind + 1 < argc) input = argv[optind + 1];
  if (optind + 2 < argc) return BadArguments("more than one input mesh");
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
