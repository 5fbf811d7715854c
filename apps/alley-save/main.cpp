// alley-save: looks at and rewrites the runner's "save.bin" with the game's own reader and
// writer, for players and support.
//
//   alley-save dump FILE        the record as the game reads it, as one JSON object
//   alley-save new DIR          writes into DIR what a first start writes; prints its path
//   alley-save resave IN OUT    reads IN as the game does and writes OUT as the game saves
//   alley-save --help | --version
//
// Exit status: 0 done, 1 the file could not be read or written (a one-line reason on
// stderr; dump and resave then write nothing), 2 wrong arguments. Files are read as the game
// reads them: one over the game's size bound, or whose checksum does not match, is damaged.
//
// Sections: usage, JSON output, the commands, main.

#include <getopt.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/app/Application.h"
#include "platform/app/Debug.h"
#include "platform/core/Engine.h"
#include "progress/PlayerData.h"
#include "progress/SaveFile.h"
#include "AppVersion.h"

namespace {

// ---- usage ----

// The help is also the manual page: the build turns `alley-save --help` into alley-save(1)
// with help2man.
const char* const kSynopsis =
    "alley-save dump FILE | alley-save new DIR | alley-save resave IN OUT | alley-save --help\n";

const char* const kHelp =
    "Inspect and rewrite the runner's save file (save.bin) with the game's own reader and\n"
    "writer.\n"
    "\n"
    "Commands:\n"
    "  dump FILE          print the record as the game reads it, as one JSON object\n"
    "                     (version rules and the character-name migration applied;\n"
    "                     fields the file's version lacks show the game's defaults)\n"
    "  new DIR            write into DIR the save.bin a first start writes, and print\n"
    "                     its path (refused when DIR already holds one, or a backup or\n"
    "                     temporary save a start would restore)\n"
    "  resave IN OUT      read IN as the game does and write OUT as the game saves\n"
    "                     (version 12 and its checksum; the previous OUT is kept as\n"
    "                     OUT.bak; a link is followed and its target replaced; OUT must\n"
    "                     be a regular file or missing, never a device or pipe)\n"
    "\n"
    "Options:\n"
    "  -h, --help         show this help and exit\n"
    "      --version      print the version and exit\n"
    "\n"
    "The game keeps its save in $XDG_DATA_HOME/alley-runner/save.bin\n"
    "(~/.local/share/alley-runner/save.bin when XDG_DATA_HOME is not set).\n"
    "\n"
    "Exit status:\n"
    "  0                  done\n"
    "  1                  the file could not be read or written (the reason on standard\n"
    "                     error, nothing written)\n"
    "  2                  wrong arguments\n";

int Usage() {
  std::fprintf(stderr, "usage: %s", kSynopsis);
  return 2;
}

int Fail(const std::string& reason) {
  std::fprintf(stderr, "alley-save: %s\n", reason.c_str());
  return 1;
}

// ---- JSON output ----

std::string Text(const std::string& s) {
  // The reader repairs text to valid UTF-8; replace anything else rather than throw.
  return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The shortest text that reads back as the same 32-bit float. JSON has no NaN or infinity,
// so those are written as the strings "nan", "inf" and "-inf".
std::string Float(float f) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
  std::string s = ec == std::errc() ? std::string(buf, end) : "0";
  if (!std::isfinite(f)) return "\"" + s + "\"";
  return s;
}

std::string Bool(bool b) { return b ? "true" : "false"; }

std::string StringList(const std::vector<std::string>& list) {
  if (list.empty()) return "[]";
  std::string out = "[";
  for (size_t i = 0; i < list.size(); ++i) out += (i ? ", " : "") + Text(list[i]);
  return out + "]";
}

// The record, keys in file order; `version` is the number stored in the file.
std::string ToJson(const PlayerData& p, int32_t version) {
  std::string o = "{\n";
  auto field = [&](const char* key, const std::string& value, bool last = false) {
    o += "  \"";
    o += key;
    o += "\": " + value + (last ? "\n" : ",\n");
  };
  field("version", std::to_string(version));
  field("coins", std::to_string(p.coins));
  std::string kinds = "{";
  bool first = true;
  for (const auto& [type, count] : p.consumables) {
    kinds += std::string(first ? "" : ", ") + "\"" + std::to_string(static_cast<int32_t>(type)) +
             "\": " + std::to_string(count);
    first = false;
  }
  field("consumables", kinds + "}");
  field("characters", StringList(p.characters));
  field("usedCharacter", std::to_string(p.usedCharacter));
  field("characterAccessories", StringList(p.characterAccessories));
  field("themes", StringList(p.themes));
  field("usedTheme", std::to_string(p.usedTheme));
  field("premium", std::to_string(p.premium));
  std::string scores = "[";
  for (size_t i = 0; i < p.highscores.size(); ++i)
    scores += std::string(i ? "," : "") + "\n    {\"name\": " + Text(p.highscores[i].name) +
              ", \"score\": " + std::to_string(p.highscores[i].score) + "}";
  field("highscores", scores + (p.highscores.empty() ? "]" : "\n  ]"));
  std::string missions = "[";
  for (size_t i = 0; i < p.missions.size(); ++i) {
    const MissionBase& m = *p.missions[i];
    missions += std::string(i ? "," : "") + "\n    {\"type\": " +
                std::to_string(static_cast<int32_t>(m.GetMissionType())) +
                ", \"progress\": " + Float(m.progress) + ", \"max\": " + Float(m.max) +
                ", \"reward\": " + std::to_string(m.reward) + "}";
  }
  field("missions", missions + (p.missions.empty() ? "]" : "\n  ]"));
  field("previousName", Text(p.previousName));
  field("licenceAccepted", Bool(p.licenceAccepted));
  field("masterVolume", Float(p.masterVolume));
  field("musicVolume", Float(p.musicVolume));
  field("masterSFXVolume", Float(p.masterSFXVolume));
  field("ftueLevel", std::to_string(p.ftueLevel));
  field("rank", std::to_string(p.rank));
  field("tutorialDone", Bool(p.tutorialDone), true);
  return o + "}\n";
}

// ---- the commands ----

// Reads `path` as the game does into `out`; false with the reason in `error`.
bool Load(const std::string& path, PlayerData& out, SaveReadResult& result, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!SaveFile::ReadAll(path, bytes, error)) return false;
  result = out.DeserializeFile(bytes);
  if (result.status == SaveReadResult::Status::TooOld) {
    error = path + ": " + result.error +
            ", the oldest the game reads (the game would replace it with a new save)";
    return false;
  }
  if (result.status == SaveReadResult::Status::Damaged) {
    error = path + " is damaged: " + result.error;
    return false;
  }
  for (const std::string& w : result.warnings)
    std::fprintf(stderr, "alley-save: warning: %s: %s\n", path.c_str(), w.c_str());
  return true;
}

int Dump(const std::string& path) {
  PlayerData p;
  SaveReadResult result;
  std::string error;
  if (!Load(path, p, result, error)) return Fail(error);
  const std::string json = ToJson(p, result.version);
  std::fwrite(json.data(), 1, json.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : Fail("cannot write the output");
}

int New(const std::string& dir) {
  if (!SaveFile::Exists(dir)) return Fail(dir + ": no such folder");
  const std::string path = dir + "/save.bin";
  // A start that finds any of these reads or restores it rather than starting anew.
  for (const std::string& f : {path, SaveFile::TempPath(path), SaveFile::BackupPath(path),
                               SaveFile::BackupTempPath(path)})
    if (SaveFile::Look(f) != SaveFile::Entry::None)
      return Fail(f + " already exists; a first start would read it (move it away first)");
  // A first start, as the game makes it.
  engine::Engine engine;
  engine::Application::SetPersistentDataPath(dir);
  engine::Debug::ClearLines();
  PlayerData::Create();
  const PlayerData::SaveOutcome outcome = PlayerData::instance()->lastSave();
  const bool failed = !outcome.ok || !SaveFile::Exists(path);
  if (failed) return Fail("could not write " + path + (outcome.ok ? "" : ": " + outcome.message));
  std::printf("%s\n", path.c_str());
  return 0;
}

int Resave(const std::string& in, const std::string& out) {
  PlayerData p;
  SaveReadResult result;
  std::string error;
  if (!Load(in, p, result, error)) return Fail(error);
  p.saveFile = out;
  engine::Debug::ClearLines();
  const bool saved = p.Save();
  for (const engine::LogLine& line : engine::Debug::Lines())
    if (line.level == engine::LogLevel::Warning)
      std::fprintf(stderr, "alley-save: warning: %s\n", line.message.c_str());
  if (!saved) return Fail("could not write " + out + ": " + p.lastSave().message);
  return 0;
}

}  // namespace

// ---- main ----

int main(int argc, char** argv) {
  // The game's log would repeat our one-line reasons; warnings we print ourselves.
  engine::Debug::SetEchoToStderr(false);
  enum : int { kVersion = 256 };
  const option longOptions[] = {
      {"help", no_argument, nullptr, 'h'}, {"version", no_argument, nullptr, kVersion}, {nullptr, 0, nullptr, 0}};
  opterr = 0;
  int c = 0;
  while ((c = getopt_long(argc, argv, "h", longOptions, nullptr)) != -1) {
    switch (c) {
      case 'h':
        std::printf("Usage: %s\n%s", kSynopsis, kHelp);
        return 0;
      case kVersion:
        std::printf("alley-save %s\n", kAppVersion);
        return 0;
      default:
        std::fprintf(stderr, "alley-save: unknown option %s\n", argv[optind - 1]);
        return Usage();
    }
  }
  // The command and its files, after the options ("--" ends them, for a file named "-x").
  std::vector<std::string_view> args(argv + optind, argv + argc);
  if (args.size() == 1 && args[0] == "help") {
    std::printf("Usage: %s\n%s", kSynopsis, kHelp);
    return 0;
  }
  if (args.size() == 2 && args[0] == "dump") return Dump(std::string(args[1]));
  if (args.size() == 2 && args[0] == "new") return New(std::string(args[1]));
  if (args.size() == 3 && args[0] == "resave")
    return Resave(std::string(args[1]), std::string(args[2]));
  return Usage();
}
