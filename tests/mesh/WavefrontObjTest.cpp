// OBJ text as the mesh tool reads it (fanned faces, slashed and relative indices, skipped
// lines; errors that name their line) and the alley-mesh tool run as a person runs it: its
// JSON summary, the pieces it writes, its exit statuses. The tool is the binary built
// beside this test program.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "mesh/WavefrontObj.h"
#include "support/ScratchFolder.h"

using engine::Vector3;

namespace {

// Eight corners and six quads, each wound counter-clockwise seen from outside, so a fan of two
// triangles a quad gives the 12 triangles the tool reports. The `o`, `vn`, `vt`, `s` and `usemtl`
// lines add no geometry; they are there to be skipped.
const char* const kCube =
    "# a unit cube, quads\n"
    "o cube\n"
    "v -0.5 -0.5 -0.5\nv 0.5 -0.5 -0.5\nv 0.5 0.5 -0.5\nv -0.5 0.5 -0.5\n"
    "v -0.5 -0.5 0.5\nv 0.5 -0.5 0.5\nv 0.5 0.5 0.5\nv -0.5 0.5 0.5\n"
    "vn 0 0 1\nvt 0 0\ns off\nusemtl skin\n"
    "f 1 4 3 2\nf 5 6 7 8\nf 1 2 6 5\nf 3 4 8 7\nf 2 3 7 6\nf 1 5 8 4\n";

// A file that cannot be opened reads as an empty string, so a missing file and an empty one look
// alike to the caller.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST(WavefrontObj, ReadsPositionsAndFansFaces) {
  // The numbers after the third on a `v` line are ignored, and a corner counts only up to its
  // first slash: the text has no `vt` or `vn` lines for the other parts to refer to.
  std::istringstream in(
      "v 0 0 0\nv 1 0 0 1.0\nv 1 1 0 0.5 0.5 0.5\nv 0 1 0\nv +2 -1e-1 3.5\n"
      "f 1/1 2/2/2 3//3 4\n"  // a quad: two triangles fanned from its first corner
      "f -1 -3 -2\n");        // relative: vertices 5, 3, 4
  std::vector<Vector3> v;
  std::vector<uint32_t> idx;
  std::string error;
  ASSERT_TRUE(WavefrontObj::Read(in, v, idx, error)) << error;
  ASSERT_EQ(v.size(), 5u);
  EXPECT_EQ(v[4], Vector3(2, -0.1f, 3.5f));
  // Indices are stored from zero. The quad 1 2 3 4 becomes 0 1 2 and 0 2 3; with five vertices
  // read, -1, -3 and -2 become 4, 2 and 3.
  EXPECT_EQ(idx, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3, 4, 2, 3}));

  // What it writes reads back the same.
  std::ostringstream out;
  ASSERT_TRUE(WavefrontObj::Write(out, v, idx));
  std::istringstream again(out.str());
  std::vector<Vector3> v2;
  std::vector<uint32_t> idx2;
  ASSERT_TRUE(WavefrontObj::Read(again, v2, idx2, error)) << error;
  EXPECT_EQ(v2, v);
  EXPECT_EQ(idx2, idx);
}

TEST(WavefrontObj, ErrorsNameTheirLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"v 0 0 0\nv 1 0\n", "line 2: a vertex needs three numbers"},
      {"v 0 0 x\n", "line 1: 'x' is not a number"},
      {"v 0 0 0\nv 1 0 0\n\nf 1 2\n", "line 4: a face needs at least three corners"},
      {"v 0 0 0\nf 1 2 0\n", "line 2: '0' is not a vertex index"},
      {"v 0 0 0\nf 1 a 2\n", "line 2: 'a' is not a vertex index"},
      {"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nf 1 2 9\n", "line 5: vertex 9 does not exist (3 vertices)"},
      {"v 0 0 0\nf -1 -2 -3\n", "line 2: the relative index -2 reaches before the first vertex"},
      {"v 0 0 0\nl 1 2\n", "line 2: 'l' lines cannot be read (only vertices and faces)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::istringstream in(c.text);
    std::vector<Vector3> v;
    std::vector<uint32_t> idx;
    std::string error;
    EXPECT_FALSE(WavefrontObj::Read(in, v, idx, error));
    EXPECT_EQ(error, c.error);
    // A failed read hands back no triangles, not even those of good faces before the error, such
    // as `f 1 2 3` in the fifth case.
    EXPECT_TRUE(idx.empty());
  }
}

class AlleyMeshTool : public testing::Test {
 protected:
  void SetUp() override {
    // The name is resolved against the working directory, so these tests run only when started
    // from the folder that holds the tool; elsewhere they are skipped, not failed.
    tool = std::filesystem::absolute("alley-mesh").string();
    if (!std::filesystem::exists(tool)) GTEST_SKIP() << "alley-mesh is not built beside the tests";
    // With an empty folder name, `Path` would point into the root directory.
    ASSERT_FALSE(scratch.path().empty());
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the tool opens it.
    std::ofstream(Path("cube.obj")) << kCube;
  }
  std::string Path(const std::string& name) const { return scratch.path() + "/" + name; }
  // The arguments go to the shell as they are, so callers quote their own paths. Each run
  // overwrites both output files, and `Out` and `Err` therefore show the latest run only. The
  // result is -1 when the command did not exit normally, which matches no expected status.
  int Run(const std::string& args) {
    const std::string cmd = "'" + tool + "' " + args + " >'" + Path("out.txt") + "' 2>'" + Path("err.txt") + "'";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Out() { return ReadAll(Path("out.txt")); }
  std::string Err() { return ReadAll(Path("err.txt")); }

  std::string tool;
  testing_support::ScratchFolder scratch{"alley-mesh-test"};
};

// The cube through its centre: 30 triangles a side with 16 caps, 16 cut points; the pieces
// written read back with their triangle counts.
TEST_F(AlleyMeshTool, SlicesAndWritesBothPieces) {
  ASSERT_EQ(Run("slice '" + Path("cube.obj") + "' --plane 2 0 0 0 --out-a '" + Path("a.obj") + "' --out-b '" +
                Path("b.obj") + "'"),
            0)
      << Err();
  const auto j = nlohmann::json::parse(Out());
  EXPECT_EQ(j["outcome"], "cut");
  EXPECT_EQ(j["abandoned"], false);
  EXPECT_EQ(j["triangles"], 12);
  EXPECT_EQ(j["plane"]["normal"], nlohmann::json::parse("[1.0, 0.0, 0.0]")) << "scaled to unit length";
  // Two triangles of the face at that end stay whole. The plane crosses the 8 side triangles,
  // splitting each into three, which leaves 12 on either side; with the 16 of the cap that makes
  // 30. Two crossings in each of the 8 give the 16 cut points.
  EXPECT_EQ(j["sideA"]["triangles"], 30);
  EXPECT_EQ(j["sideA"]["capTriangles"], 16);
  EXPECT_EQ(j["sideB"]["triangles"], 30);
  EXPECT_EQ(j["cutPoints"], 16);
  EXPECT_TRUE(j["milliseconds"].is_number());
  EXPECT_EQ(j["written"].size(), 2u);
  for (const char* piece : {"a.obj", "b.obj"}) {
    std::vector<Vector3> v;
    std::vector<uint32_t> idx;
    std::string error;
    ASSERT_TRUE(WavefrontObj::ReadFile(Path(piece), v, idx, error)) << error;
    EXPECT_EQ(idx.size(), 90u);
    EXPECT_EQ(v.size(), 90u) << "every triangle has vertices of its own";
  }
}

// The plane as one argument ("--plane=NX,NY,NZ,D") and the files after "=", options before
// the command: the same cut as the spelled-out form.
TEST_F(AlleyMeshTool, TakesTheOptionsInTheirOneArgumentFormsAndAnyOrder) {
  ASSERT_EQ(Run("--plane=2,0,0,0 --out-a='" + Path("a.obj") + "' slice '" + Path("cube.obj") + "'"), 0) << Err();
  const auto j = nlohmann::json::parse(Out());
  EXPECT_EQ(j["outcome"], "cut");
  EXPECT_EQ(j["plane"]["normal"], nlohmann::json::parse("[1.0, 0.0, 0.0]"));
  EXPECT_EQ(j["written"], nlohmann::json::array({Path("a.obj")}));
  for (const char* args : {"slice cube.obj --plane=1,0,0", "slice cube.obj --plane=1,0,0,0,0", "slice cube.obj --plane=1,,0,0"}) {
    SCOPED_TRACE(args);
    EXPECT_EQ(Run(args), 2);
    EXPECT_NE(Err().find("usage: alley-mesh"), std::string::npos);
  }
}

// Outcomes that are no cut still exit 0 and say so; nothing is written.
TEST_F(AlleyMeshTool, MissesAndAbandonedCutsAreReportedAndWriteNothing) {
  std::ofstream(Path("nan.obj")) << "v 0 0 0\nv 1 nan 0\nv 0 1 0\nf 1 2 3\n";
  std::ofstream(Path("empty.obj")) << "# nothing\n";
  struct Case {
    const char* args;
    const char* outcome;
    const char* reason;
  };
  // The last plane number is the offset: 3 lies well beyond the cube's half-width of 0.5, while
  // 0.5 lies exactly on a face and so on its corners. The reader accepts `nan` as a number and a
  // file without faces as a mesh, so both get as far as the cut and are turned down there.
  const Case cases[] = {
      {"cube.obj --plane 1 0 0 -3", "missed", nullptr},
      {"cube.obj --plane 1 0 0 -0.5", "abandoned", "the plane runs through a corner of a triangle"},
      {"nan.obj --plane 1 0 0 -0.25", "abandoned", "a vertex position is not a finite number"},
      {"empty.obj --plane 0 1 0 0", "abandoned", "the mesh has no triangles"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const std::string args(c.args);
    // The first word is the file, which needs the scratch folder and quotes; the rest keeps its
    // leading space and so stays a separate argument.
    const size_t space = args.find(' ');
    ASSERT_EQ(Run("slice '" + Path(args.substr(0, space)) + "'" + args.substr(space) + " --out-a '" + Path("x.obj") +
                  "'"),
              0)
        << Err();
    const auto j = nlohmann::json::parse(Out());
    EXPECT_EQ(j["outcome"], c.outcome);
    EXPECT_EQ(j["abandoned"], c.reason != nullptr);
    if (c.reason) {
      EXPECT_EQ(j["reason"], c.reason);
    }
    EXPECT_TRUE(j["written"].empty());
    EXPECT_FALSE(std::filesystem::exists(Path("x.obj")));
  }
}

TEST_F(AlleyMeshTool, UnreadableInputIsStatusOneAndBadArgumentsStatusTwo) {
  std::ofstream(Path("bad.obj")) << "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\n";
  EXPECT_EQ(Run("slice '" + Path("bad.obj") + "' --plane 1 0 0 0"), 1);
  EXPECT_NE(Err().find("line 4: vertex 4 does not exist"), std::string::npos) << Err();
  EXPECT_EQ(Run("slice '" + Path("missing.obj") + "' --plane 1 0 0 0"), 1);
  // Opening a FIFO for reading blocks until a writer comes, and `Run` has no time limit, so a tool
  // that opened it plainly would hang the test.
  ASSERT_EQ(::mkfifo(Path("pipe.obj").c_str(), 0600), 0);
  EXPECT_EQ(Run("slice '" + Path("pipe.obj") + "' --plane 1 0 0 0"), 1);  // refused, never waited on
  EXPECT_NE(Err().find("not a regular file (a FIFO)"), std::string::npos) << Err();
  // The arguments are well formed here and only the write fails, which is status 1 as well.
  EXPECT_EQ(Run("slice '" + Path("cube.obj") + "' --plane 1 0 0 0 --out-a '" + Path("no/such/dir/a.obj") + "'"), 1);
  // `cube.obj` is a bare name here, not the scratch copy; status 2 instead of 1 shows that the
  // arguments are judged before the input is opened. A zero normal cannot be scaled to unit
  // length, and `nan` is refused as an offset although a vertex may hold it.
  for (const char* args : {"", "cut x.obj --plane 1 0 0 0", "slice", "slice cube.obj", "slice cube.obj --plane 1 0 0",
                           "slice cube.obj --plane 1 0 zero 0", "slice cube.obj --plane 0 0 0 1",
                           "slice cube.obj --plane 1 0 0 nan", "slice cube.obj --plane 1 0 0 0 --bogus",
                           "slice cube.obj --plane 1 0 0 0 --out-a"}) {
    SCOPED_TRACE(args);
    EXPECT_EQ(Run(args), 2);
    EXPECT_NE(Err().find("usage: alley-mesh"), std::string::npos);
  }
}
