// The alley-sim tool as people run it: an option's value follows as the next word or after
// "="; --help and --version print and end at once; a wrong command line or input file is
// refused with the reason and status 2 before anything runs (folders, FIFOs and bad script
// lines included, without waiting on a FIFO); a failing script line gives status 1 with
// the line; a trace or standard output that cannot be written gives status 1; a script's
// dumps and the summary are JSON lines; --window runs a script in a real window and writes
// its shots; a run recorded with --record (headless or in a window) replays with --replay
// to the same summary, and a replay that ends otherwise, or cannot be read, is said.
// It runs the binary built beside this test program (CTest runs tests in the build folder),
// writing only into a scratch folder.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "content/scenes/GameScenes.h"
#include "progress/DataFolderLock.h"
#include "progress/PlayerData.h"
#include "replay/Replay.h"
#include "support/ScratchFolder.h"

namespace {

class AlleySimTool : public testing::Test {
 protected:
  void SetUp() override {
    tool = std::filesystem::absolute("alley-sim").string();
    if (!std::filesystem::exists(tool)) GTEST_SKIP() << "alley-sim is not built beside the tests";
    ASSERT_FALSE(scratch.path().empty());
  }
  std::string Path(const std::string& name) const { return scratch.path() + "/" + name; }
  void Write(const std::string& name, const std::string& text) const { std::ofstream(Path(name)) << text; }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Runs the tool with `args` (shell words) after `prefix` (shell commands); the status, or
  // -1 when it did not exit by itself. A run that hangs is ended after a minute.
  int Run(const std::string& args, const std::string& prefix = "") {
    const std::string cmd = "cd '" + scratch.path() + "' && " + prefix + " timeout 60 '" + tool + "' " + args +
                            " >'" + Path("out.txt") + "' 2>'" + Path("err.txt") + "'";
    const int status = std::system(("sh -c \"" + cmd + "\"").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Out() const { return Read(Path("out.txt")); }
  std::string Err() const { return Read(Path("err.txt")); }
  std::vector<nlohmann::json> OutLines() const {
    std::vector<nlohmann::json> lines;
    std::istringstream in(Out());
    for (std::string l; std::getline(in, l);) lines.push_back(nlohmann::json::parse(l));
    return lines;
  }

  std::string tool;
  testing_support::ScratchFolder scratch{"alley-sim-tool"};
};

}  // namespace

TEST_F(AlleySimTool, WrongCommandLinesAndInputFilesAreRefusedBeforeAnythingRuns) {
  std::filesystem::create_directory(Path("folder"));
  ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
  Write("bad.script", "wait-for state Game\nfly away\ndump\ntap Run\n");
  Write("gestures.txt", "1.0 left\n");
  struct Case {
    const char* args;
    const char* reason;  // a part of the message on stderr
  };
  const Case cases[] = {
      {"--scene Nowhere", "there is no scene named \"Nowhere\"; the scenes are:\n  Title\n  MenuScene\n  main\n"},
      {"--input folder", "the input file folder is a folder, not a regular file"},
      {"--input fifo", "the input file fifo is a FIFO, not a regular file"},
      {"--input /dev/null", "the input file /dev/null is a device, not a regular file"},
      {"--input missing.txt", "cannot read the input file missing.txt: No such file or directory"},
      {"--script folder", "the script folder is a folder, not a regular file"},
      {"--script fifo", "the script fifo is a FIFO, not a regular file"},
      {"--script bad.script", "bad.script:2: unknown command fly"},
      {"--script bad.script", "bad.script:4: tap takes a quoted \"LABEL\""},
      {"--input gestures.txt --script bad.script", "give --input or --script, not both"},
      {"--trace folder", "cannot write the trace file folder: Is a directory"},
      {"--trace fifo", "cannot write the trace file fifo: a FIFO with no reader"},
      {"--size 10x10", "--size takes WIDTHxHEIGHT"},
      {"--frames 10 --seconds 1", "give --seconds or --frames, not both"},
      {"--seed", "--seed needs a value"},
      {"--seed=abc", "--seed takes a 32-bit integer, not abc"},
      {"--frames=", "--frames takes a whole number from 0 to 1e8, not \n"},
      {"--log=yes", "--log takes no value"},
      {"--flying", "unknown argument --flying"},
      {"--frames 5 stray", "unknown argument stray"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.args), 2) << c.args << ": " << Err();
    EXPECT_NE(Err().find(c.reason), std::string::npos) << c.args << " gave: " << Err();
    EXPECT_EQ(Out(), "") << c.args << ": nothing ran";
  }
}

// --theme selects one of the game's themes in the save; a name the game has no theme for
// was written into the save as the selected theme (the loadout then showed no theme name):
// it is refused with the themes listed, and no save is written.
TEST_F(AlleySimTool, ThemeSelectsOneOfTheGamesThemesAndRefusesAnyOtherName) {
  struct Case {
    const char* theme;
    int status;
  } cases[] = {{"Night", 0}, {"Bogus", 2}, {"night", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.theme);
    const std::string data = Path(std::string("data-") + c.theme);
    ASSERT_EQ(Run("--data-dir '" + data + "' --tutorial-done --frames 1 --theme " + c.theme), c.status) << Err();
    if (c.status != 0) {
      EXPECT_NE(Err().find("there is no theme named \"" + std::string(c.theme) + "\"; the themes are:\n  Day\n  Night\n"),
                std::string::npos)
          << Err();
      EXPECT_EQ(Out(), "");
      EXPECT_FALSE(std::filesystem::exists(data + "/save.bin"));
      continue;
    }
    std::ifstream in(data + "/save.bin", std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    PlayerData saved;
    ASSERT_TRUE(saved.DeserializeFile(bytes).ok());
    ASSERT_GE(saved.usedTheme, 0);
    ASSERT_LT(static_cast<size_t>(saved.usedTheme), saved.themes.size());
    EXPECT_EQ(saved.themes[static_cast<size_t>(saved.usedTheme)], c.theme);
  }
}

// A data folder the game (or another run) holds is not used: status 1 and nothing saved
// there (two programs on one folder saved over each other and tripped over each other's
// temporary files).
TEST_F(AlleySimTool, ADataFolderInUseByAnotherCopyOfTheGameEndsTheRunWithStatusOne) {
  const std::string data = Path("data");
  std::filesystem::create_directory(data);
  {
    DataFolderLock game;
    std::string why;
    ASSERT_EQ(game.Take(data, why), DataFolderLock::Result::Held) << why;
    EXPECT_EQ(Run("--data-dir data --tutorial-done --frames 1"), 1);
    EXPECT_NE(Err().find("the data folder data is in use by another copy of the game"), std::string::npos) << Err();
    EXPECT_EQ(Out(), "");
    EXPECT_FALSE(std::filesystem::exists(data + "/save.bin"));
  }
  EXPECT_EQ(Run("--data-dir data --tutorial-done --frames 1"), 0) << Err();
  EXPECT_TRUE(std::filesystem::exists(data + "/save.bin"));
}

TEST_F(AlleySimTool, AnOptionTakesItsValueAsTheNextWordOrAfterAnEqualsSign) {
  for (const char* args : {"--scene Title --frames 12 --seed -3", "--scene=Title --frames=12 --seed=-3"}) {
    ASSERT_EQ(Run(args), 0) << args << ": " << Err();
    const auto lines = OutLines();
    ASSERT_EQ(lines.size(), 1u) << args << ": " << Out();
    EXPECT_EQ(lines[0]["scene"], "Title") << args;
    EXPECT_EQ(lines[0]["frames"], 12) << args;
  }
}

TEST_F(AlleySimTool, HelpAndVersionPrintAndEndWithStatusZeroBeforeAnythingRuns) {
  ASSERT_EQ(Run("--frames 5 --help --flying"), 0) << Err();
  EXPECT_EQ(Out().rfind("Usage: alley-sim [OPTION]...\n", 0), 0u) << Out();
  EXPECT_NE(Out().find("  --version "), std::string::npos);
  ASSERT_EQ(Run("--version --flying"), 0) << Err();
  const std::string version = Out();
  ASSERT_EQ(version.rfind("alley-sim ", 0), 0u) << version;
  // "alley-sim MAJOR.MINOR.PATCH" and the line's end, nothing else.
  int major = -1, minor = -1, patch = -1;
  char end = 0;
  EXPECT_EQ(std::sscanf(version.c_str(), "alley-sim %d.%d.%d%c", &major, &minor, &patch, &end), 4) << version;
  EXPECT_EQ(end, '\n');
  EXPECT_EQ(version.find('\n'), version.size() - 1) << version;
}

TEST_F(AlleySimTool, EveryBuiltSceneRunsHeadlessWithItsTraceAndSummary) {
  for (const engine::SceneEntry& scene : GameScenes::BuildList()) {
    const bool runner = scene.name == "main";
    ASSERT_EQ(Run("--scene '" + scene.name + "' --seed 3 --frames 30 --trace trace.jsonl"), 0) << scene.name << Err();
    const auto lines = OutLines();
    ASSERT_EQ(lines.size(), 1u) << Out();
    EXPECT_EQ(lines[0]["frames"], 30) << scene.name;
    EXPECT_TRUE(lines[0].contains("scene")) << scene.name;
    EXPECT_EQ(lines[0].contains("livesLost"), runner) << scene.name << ": the runner's fields in the runner only";
    std::istringstream trace(Read(Path("trace.jsonl")));
    int frames = 0;
    for (std::string l; std::getline(trace, l); ++frames) {
      const auto j = nlohmann::json::parse(l);
      EXPECT_EQ(j["frame"], frames) << scene.name;
      EXPECT_TRUE(j.contains("workMs")) << scene.name;
    }
    EXPECT_EQ(frames, 30) << scene.name;
  }
}

TEST_F(AlleySimTool, AScriptPrintsItsDumpsThenTheSummaryAndAFailedLineEndsWithStatusOne) {
  Write("run.script",
        "wait-for state Loadout\n"
        "wait 0.5\n"
        "dump\n"
        "shot skipped.png\n");
  ASSERT_EQ(Run("--seed 7 --tutorial-done --script run.script"), 0) << Err();
  auto lines = OutLines();
  ASSERT_EQ(lines.size(), 2u) << Out();
  EXPECT_EQ(lines[0]["scene"], "main");
  EXPECT_EQ(lines[0]["state"], "Loadout");
  EXPECT_FALSE(lines[0]["texts"].empty());
  EXPECT_EQ(lines[1]["scene"], "main");
  EXPECT_EQ(lines[1]["frames"], 15) << "the script decides the length";
  EXPECT_TRUE(lines[1].contains("livesLost")) << "the runner's fields";
  EXPECT_NE(Err().find("run.script:4: shot skipped.png skipped: there is no window"), std::string::npos) << Err();
  EXPECT_FALSE(std::filesystem::exists(Path("skipped.png")));

  Write("fail.script", "wait 0.2\n# a comment\nexpect state Game\ndump\n");
  EXPECT_EQ(Run("--seed 7 --script fail.script"), 1);
  EXPECT_NE(Err().find("fail.script:3: expected state \"Game\"; the top state is \"Loadout\""), std::string::npos)
      << Err();
  lines = OutLines();
  ASSERT_EQ(lines.size(), 1u) << "no dump after the failed line: " << Out();
  EXPECT_EQ(lines[0]["frames"], 6);

  // --frames bounds a script: one still running when they are spent fails.
  EXPECT_EQ(Run("--frames 10 --script run.script"), 1);
  EXPECT_NE(Err().find("run.script:2: the run stopped before this line ended: the run reached its 10 frames"),
            std::string::npos)
      << Err();
}

TEST_F(AlleySimTool, OutputThatCannotBeWrittenEndsWithStatusOne) {
  // Files may grow to one block only (and going past that is an error, not a signal).
  const std::string small = "trap '' XFSZ; ulimit -f 1;";
  EXPECT_EQ(Run("--frames 200 --trace trace.jsonl", small), 1);
  EXPECT_NE(Err().find("writing the trace failed: File too large"), std::string::npos) << Err();
  EXPECT_EQ(Run("--frames 200 --trace trace.jsonl"), 0) << Err();

  std::string dumps;
  for (int i = 0; i < 20; ++i) dumps += "dump\nwait 0.1\n";
  Write("dumps.script", dumps);
  EXPECT_EQ(Run("--seed 7 --script dumps.script", small), 1);
  EXPECT_NE(Err().find("writing to standard output failed: File too large"), std::string::npos) << Err();
}

TEST_F(AlleySimTool, AWindowRunsTheSameScriptAndWritesItsShots) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
  Write("shot.script",
        "wait-for state Loadout\n"
        "wait 0.5\n"
        "shot hud.png\n"
        "dump\n");
  ASSERT_EQ(Run("--window --size 270x480 --seed 7 --tutorial-done --script shot.script"), 0) << Err();
  const std::string png = Read(Path("hud.png"));
  ASSERT_GT(png.size(), 24u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  const auto be32 = [&](size_t at) {
    return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  EXPECT_EQ(be32(16), 270u);
  EXPECT_EQ(be32(20), 480u);
  const auto lines = OutLines();
  ASSERT_EQ(lines.size(), 2u) << Out();
  ASSERT_FALSE(lines[0]["texts"].empty());
  for (const auto& t : lines[0]["texts"]) {
    EXPECT_LE(t["rect"][0].get<int>() + t["rect"][2].get<int>(), 270) << t.dump();
    EXPECT_LE(t["rect"][1].get<int>() + t["rect"][3].get<int>(), 480) << t.dump();
  }

  // A shot that cannot be written fails its line: no folder, or no room for the picture.
  Write("badshot.script", "wait 0.1\nshot folder/none/x.png\n");
  EXPECT_EQ(Run("--window --size 270x480 --script badshot.script"), 1);
  EXPECT_NE(Err().find("badshot.script:2: cannot write the screenshot folder/none/x.png: No such file or directory"),
            std::string::npos)
      << Err();
  Write("bigshot.script", "wait 0.5\nshot big.png\n");
  EXPECT_EQ(Run("--window --size 270x480 --seed 7 --script bigshot.script", "trap '' XFSZ; ulimit -f 1;"), 1);
  EXPECT_NE(Err().find("bigshot.script:2: cannot write the screenshot big.png: File too large"), std::string::npos)
      << Err();
}

TEST_F(AlleySimTool, AudioOutWritesTheRunsSoundAsAWavFile) {
  ASSERT_EQ(Run("--seconds 12 --seed 3 --tutorial-done --invincible --audio-out run.wav"), 0) << Err();
  const std::string wav = Read(Path("run.wav"));
  ASSERT_GT(wav.size(), 44u);
  const auto le = [&](size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(wav[at + static_cast<size_t>(i)]);
    return v;
  };
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(le(20, 2), 1u) << "PCM";
  EXPECT_EQ(le(22, 2), 2u) << "stereo";
  const uint32_t rate = le(24, 4);
  EXPECT_EQ(le(34, 2), 16u);
  EXPECT_EQ(wav.substr(36, 4), "data");
  const uint32_t bytes = le(40, 4);
  ASSERT_EQ(wav.size(), 44u + bytes);
  EXPECT_NEAR(static_cast<double>(bytes) / 4.0 / rate, 12.0, 0.05) << "the whole run";
  // Heard, and never clipped: the music, the countdown and the road's sounds fit together.
  double sum = 0;
  int clipped = 0;
  for (size_t at = 44; at + 1 < wav.size(); at += 2) {
    const int16_t v = static_cast<int16_t>(le(at, 2));
    sum += static_cast<double>(v) * v;
    clipped += v >= 32767 || v <= -32767;
  }
  const double rmsDb = 20.0 * std::log10(std::sqrt(sum / (bytes / 2.0)) / 32767.0);
  EXPECT_GT(rmsDb, -35.0);
  EXPECT_LT(rmsDb, -10.0);
  EXPECT_EQ(clipped, 0);
  EXPECT_NE(Err().find("run.wav: 12.00 s of sound"), std::string::npos) << Err();

  EXPECT_EQ(Run("--seconds 1 --audio-out folder/none/x.wav"), 1);
  EXPECT_NE(Err().find("writing the sound folder/none/x.wav failed: No such file or directory"), std::string::npos)
      << Err();
}

TEST_F(AlleySimTool, ARecordedRunReplaysToItsSummaryAndAnotherEndingIsStatusOne) {
  // Recorded headless and in a window (where the screen is the window's), replayed headless.
  struct Recording {
    const char* name;
    const char* args;
    bool window;
  };
  const Recording recordings[] = {
      {"headless", "--seed 3 --seconds 25 --tutorial-done --bot --record run.run", false},
      {"a window", "--window --size 300x520 --seed 4 --seconds 8 --tutorial-done --bot --record run.run", true},
  };
  for (const Recording& r : recordings) {
    SCOPED_TRACE(r.name);
    if (r.window && !std::getenv("DISPLAY")) continue;  // run under xvfb-run for this one
    ASSERT_EQ(Run(r.args), 0) << Err();
    const nlohmann::json recorded = OutLines().at(0);
    ASSERT_EQ(Run("--replay run.run"), 0) << Err();
    const nlohmann::json played = OutLines().at(0);
    EXPECT_EQ(played["scene"], "Replay");
    EXPECT_EQ(played["replay"]["matched"], true) << played.dump();
    EXPECT_EQ(played["replay"]["frames"], played["replay"]["recordedFrames"]);
    for (const char* field : {"score", "distance", "coins", "premium", "livesLost", "pickups", "powerupsUsed", "hits"})
      EXPECT_EQ(played[field], recorded[field]) << field;
    EXPECT_EQ(played["replay"]["recorded"]["score"], recorded["score"]);
  }

  // The same input that was written to end elsewhere: status 1, and the difference said.
  std::string why;
  Replay changed;
  ASSERT_TRUE(Replay::Read(Path("run.run"), changed, why)) << why;
  changed.outcome.score += 1;
  ASSERT_TRUE(changed.Write(Path("changed.run"), why)) << why;
  EXPECT_EQ(Run("--replay changed.run"), 1);
  EXPECT_NE(Err().find("the replay did not play the same run: score " + std::to_string(changed.outcome.score - 1) +
                       ", the replay says " + std::to_string(changed.outcome.score)),
            std::string::npos)
      << Err();
  EXPECT_EQ(OutLines().at(0)["replay"]["matched"], false);

  // A file that cannot be used, and a command line that asks for two runs at once.
  std::string bytes = Read(Path("run.run"));
  bytes[bytes.size() / 2] ^= 0x40;
  Write("damaged.run", bytes);
  struct Refused {
    const char* args;
    const char* reason;
  };
  const Refused refused[] = {
      {"--replay damaged.run", "The replay damaged.run cannot be used: it is damaged"},
      {"--replay missing.run", "The replay missing.run cannot be used: cannot open"},
      {"--replay run.run --bot", "--replay plays the run as it was"},
      {"--replay run.run --record again.run", "--replay plays the run as it was"},
  };
  for (const Refused& c : refused) {
    EXPECT_EQ(Run(c.args), 2) << c.args << ": " << Err();
    EXPECT_NE(Err().find(c.reason), std::string::npos) << c.args << " gave: " << Err();
    EXPECT_EQ(Out(), "") << c.args << ": nothing ran";
  }
  // A run that never began leaves nothing to record.
  EXPECT_EQ(Run("--scene Title --frames 20 --record title.run"), 1);
  EXPECT_NE(Err().find("no run was begun"), std::string::npos) << Err();
  EXPECT_FALSE(std::filesystem::exists(Path("title.run")));
}
