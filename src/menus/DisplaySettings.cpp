#include "menus/DisplaySettings.h"

// Sections: the text; the file; applying.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/EngineSystem.h"
#include "platform/io/FileSystem.h"
#include "platform/ui/UiSystem.h"
#include "progress/SaveFile.h"
#include "track/CurvedWorld.h"

using engine::Debug;

namespace {
// The settings in force in one engine.
struct InForce final : engine::EngineSystem {
  DisplaySettings settings;
};
// The limit given to ReadAll: 64 * 1024 = 65536 bytes.
constexpr size_t kMaxBytes = 64u << 10;  // the file is a few dozen bytes
}  // namespace

DisplaySettings& DisplaySettings::current() { return engine::Engine::current().System<InForce>().settings; }

// ---- the text ----

std::string DisplaySettings::ToText() const {
  // A new setting needs a line here and a pair in Parse's list, under the same key.
  nlohmann::json j;
  j["version"] = k_Version;
  j["reducedMotion"] = reducedMotion;
  j["largeText"] = largeText;
  return j.dump(2) + "\n";
}

namespace {

// The settings a file holds, by key.
struct Setting {
  const char* key;
  bool DisplaySettings::*field;
};
constexpr Setting kSettings[] = {
    {"reducedMotion", &DisplaySettings::reducedMotion},
    {"largeText", &DisplaySettings::largeText},
};
constexpr const char* kVersionKey = "version";

}  // namespace

std::vector<std::string> DisplaySettings::Parse(std::string_view text, DisplaySettings& out) {
  out = DisplaySettings();
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) return {"it is not JSON"};
  if (!j.is_object()) return {"it is not a JSON object"};
  std::vector<std::string> faults;
  bool newer = false;  // written by a newer game: keys this one does not know are that game's
  if (auto v = j.find(kVersionKey); v != j.end()) {
    if (!v->is_number_integer() || v->get<int64_t>() < 1)
      faults.push_back(std::string("\"") + kVersionKey + "\" is " + v->dump() + ", not a version number");
    else
      newer = v->get<int64_t>() > k_Version;
  }
  for (const Setting& s : kSettings) {
    auto it = j.find(s.key);
    if (it == j.end()) continue;  // an older file: the default
    if (!it->is_boolean()) {
      faults.push_back(std::string("\"") + s.key + "\" is " + it->dump() + ", not true or false");
      continue;
    }
    out.*s.field = it->get<bool>();
  }
  if (!newer)
    for (const auto& [key, value] : j.items()) {
      bool known = key == kVersionKey;
      for (const Setting& s : kSettings) known = known || key == s.key;
      if (!known) faults.push_back("the key \"" + key + "\" is not a setting");
    }
  return faults;
}

// ---- the file ----

std::string DisplaySettings::Path() { return engine::Application::configPath() + "/" + k_FileName; }

DisplaySettings::LoadOutcome DisplaySettings::Load() {
  DisplaySettings& settings = current();
  settings = DisplaySettings();
  LoadOutcome outcome;
  std::string path, why;
  bool link = false;  // a link the game does not follow: the link itself goes aside
  if (!SaveFile::Resolve(Path(), path, why)) {
    path = Path();
    link = true;
    outcome.faults.push_back(why);
  } else if (SaveFile::Look(path) == SaveFile::Entry::None) {  // a first start
    Apply();
    return outcome;
  } else {
    std::vector<uint8_t> bytes;
    engine::FileSystem::ReadError error;
    if (!engine::FileSystem::ReadAll(path, bytes, error, kMaxBytes))
      outcome.faults.push_back(error.Describe(path));
    else
      outcome.faults = Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), settings);
  }
  Apply();
  if (outcome.faults.empty()) return outcome;

  std::string list;
  for (const std::string& f : outcome.faults) list += (list.empty() ? "" : "; ") + f;
  // Kept under a second name (moved, for what is not a regular file), and only then are the
  // good values written over it.
  std::string keptWhy;
  const bool move = link || SaveFile::Look(path) != SaveFile::Entry::File;
  const bool aside = move ? SaveFile::MoveAside(path, link ? "link" : "damaged", outcome.keptAs, keptWhy)
                          : SaveFile::KeepAside(path, "damaged", outcome.keptAs, keptWhy);
  if (!aside) outcome.keptAs.clear();
  Debug::LogWarning("The settings file " + path + " has faults: " + list + ". Its good values are used, the defaults for the rest" +
                    (aside ? "; the file is kept as " + outcome.keptAs + "." : "; it could not be kept aside (" + keptWhy + ")."));
  if (aside) Save();
  return outcome;
}

bool DisplaySettings::Save() {
  std::string path, why;
  if (!SaveFile::Resolve(Path(), path, why)) {
    Debug::LogError("Could not save the settings: " + why + ".");
    return false;
  }
  const std::string text = current().ToText();
  SaveFile::Error error;
  const auto* data = reinterpret_cast<const uint8_t*>(text.data());
  if (!SaveFile::WriteAtomic(path, std::span<const uint8_t>(data, text.size()), error, SaveFile::Backup::Skip)) {
    Debug::LogError("Could not save the settings: " + error.message + ". The previous settings file is kept.");
    return false;
  }
  return true;
}

// ---- applying ----

void DisplaySettings::Apply() {
  const DisplaySettings& settings = current();
  CurvedWorld::SetReducedMotion(settings.reducedMotion);
  engine::Engine::current().System<engine::UiSystem>().setTextScale(settings.largeText ? k_LargeTextScale : 1.0f);
}
