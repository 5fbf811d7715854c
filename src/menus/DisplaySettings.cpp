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
constexpr size_t kMaxBytes = 64u << 10;  // the file is a few dozen bytes
}  // namespace

DisplaySettings& DisplaySettings::current() { return engine::Engine::current().System<InForce>().settings; }

// ---- the text ----

std::string DisplaySettings::ToText() const {
  nlohmann::json j;
  j["version"] = k_Version;
  j["reducedMotion"] = reducedMotion;
  j["largeText"] = largeText;
  return j.dump(2) + "\n";
}

bool DisplaySettings::Parse(std::string_view text, DisplaySettings& out, std::string& why) {
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    why = "it is not JSON";
    return false;
  }
  if (!j.is_object()) {
    why = "it is not a JSON object";
    return false;
  }
  DisplaySettings read;
  for (const auto& [name, field] : {std::pair{"reducedMotion", &read.reducedMotion}, std::pair{"largeText", &read.largeText}}) {
    auto it = j.find(name);
    if (it == j.end()) continue;  // an older file: the default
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

std::string DisplaySettings::Path() { return engine::Application::configPath() + "/" + k_FileName; }

void DisplaySettings::Load() {
  DisplaySettings& settings = current();
  settings = DisplaySettings();
  std::string path, why;
  if (!SaveFile::Resolve(Path(), path, why)) {
    Debug::LogWarning("The settings file " + Path() + " cannot be read (" + why + "); the default settings are used.");
    Apply();
    return;
  }
  if (SaveFile::Look(path) == SaveFile::Entry::None) {  // a first start
    Apply();
    return;
  }
  std::vector<uint8_t> bytes;
  engine::FileSystem::ReadError error;
  std::string problem;
  if (!engine::FileSystem::ReadAll(path, bytes, error, kMaxBytes))
    problem = error.Describe(path);
  else if (!Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), settings, why))
    problem = why;
  if (!problem.empty()) {
    std::string kept, keptWhy;
    const bool aside = SaveFile::Look(path) == SaveFile::Entry::File && SaveFile::KeepAside(path, "damaged", kept, keptWhy);
    Debug::LogWarning("The settings file " + path + " is damaged: " + problem + ". The default settings are used" +
                      (aside ? "; the file is kept as " + kept + "." : "."));
  }
  Apply();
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
