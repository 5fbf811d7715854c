#include "platform/text/Translations.h"

// Sections: the catalogue in use; messages; language codes; the locale variables.

#include <cctype>

#include "platform/app/Debug.h"
#include "platform/core/Engine.h"
#include "platform/io/FileSystem.h"

namespace engine {

Translations* Translations::current() {
  Engine* e = Engine::currentOrNull();
  return e ? &e->System<Translations>() : nullptr;
}

// ---- the catalogue in use ----

const MessageCatalogue* Translations::Find(std::string_view code) const {
  for (const auto& l : m_Loaded)
    if (l->code == code) return &l->catalogue;
  return nullptr;
}

bool Translations::Use(std::string_view code) {
  const MessageCatalogue* next = nullptr;
  std::string name = code.empty() ? std::string(k_English) : std::string(code);
  bool ok = true;
  if (name != k_English) {
    next = Find(name);
    if (!next && !IsLanguageCode(name)) {
      Debug::LogWarning("\"" + name + "\" is not a language code; the game is in English.");
      ok = false;
    } else if (!next) {
      const std::string path = FileSystem::DataFile(std::string(k_Folder) + "/" + name + ".mo");
      std::vector<uint8_t> bytes;
      FileSystem::ReadError error;
      std::string why;
      if (!FileSystem::ReadAll(path, bytes, error, MessageCatalogue::k_MaxBytes + 1)) {
        Debug::LogWarning("No catalogue for the language " + name + " (" + error.Describe(path) + "); the game is in English.");
        ok = false;
      } else if (!UseCatalogue(name, bytes, why)) {
        Debug::LogWarning("The catalogue " + path + " cannot be used: " + why + "; the game is in English.");
        ok = false;
      } else {
        return true;
      }
    }
  }
  if (!ok) {
    next = nullptr;
    name = k_English;
  }
  if (next != m_Active || name != m_Language) {
    m_Active = next;
    m_Language = std::move(name);
    ++m_Generation;
  }
  return ok;
}

bool Translations::UseCatalogue(std::string_view code, std::span<const uint8_t> bytes, std::string& why) {
  auto loaded = std::make_unique<Loaded>();
  if (!MessageCatalogue::Read(bytes, loaded->catalogue, why)) return false;
  loaded->code = std::string(code);
  // A catalogue read again for the same code takes the old one's place; the old one stays
  // (texts handed out from it may still be on screen) until the engine ends.
  m_Loaded.insert(m_Loaded.begin(), std::move(loaded));
  m_Active = &m_Loaded.front()->catalogue;
  m_Language = std::string(code);
  ++m_Generation;
  return true;
}

// ---- messages ----

std::string_view Translations::Message(std::string_view context, std::string_view msgid) const {
  if (m_Active)
    if (const std::string* s = m_Active->Find(context, msgid)) return *s;
  return msgid;
}

std::string_view Translations::Plural(std::string_view context, std::string_view singular, std::string_view plural,
                                      uint64_t n) const {
  if (m_Active)
    if (const std::string* s = m_Active->FindPlural(context, singular, n)) return *s;
  return n == 1 ? singular : plural;
}

// ---- language codes ----

void Translations::SetSystemLanguages(std::vector<std::string> languages) { m_SystemLanguages = std::move(languages); }

bool Translations::IsLanguageCode(std::string_view code) {
  size_t i = 0;
  while (i < code.size() && code[i] >= 'a' && code[i] <= 'z') ++i;
  if (i < 2 || i > 3) return false;
  if (i == code.size()) return true;
  return code.size() == i + 3 && code[i] == '_' && std::isupper(static_cast<unsigned char>(code[i + 1])) &&
         std::isupper(static_cast<unsigned char>(code[i + 2]));
}

std::string Translations::Normalise(std::string_view name) {
  // The encoding and the modifier go: "de_DE.UTF-8@euro" -> "de_DE".
  name = name.substr(0, name.find_first_of(".@"));
  std::string out;
  size_t i = 0;
  while (i < name.size() && std::isalpha(static_cast<unsigned char>(name[i])))
    out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(name[i++]))));
  if (out.size() < 2 || out.size() > 3) return {};
  if (i == name.size()) return out;
  if (name[i] != '_' && name[i] != '-') return {};
  // A territory of two letters; a script or a variant (BCP 47's "zh-Hant", "sr-Latn-RS")
  // keeps only the language.
  const std::string_view rest = name.substr(i + 1);
  if (rest.size() >= 2 && std::isalpha(static_cast<unsigned char>(rest[0])) &&
      std::isalpha(static_cast<unsigned char>(rest[1])) && (rest.size() == 2 || rest[2] == '-' || rest[2] == '_')) {
    out.push_back('_');
    out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(rest[0]))));
    out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(rest[1]))));
  }
  return out;
}

std::string Translations::Match(std::span<const std::string> wanted, std::span<const std::string> available) {
  for (const std::string& w : wanted) {
    const std::string code = Normalise(w);
    if (code.empty()) continue;
    const std::string language = code.substr(0, code.find('_'));
    const std::string* sameLanguage = nullptr;
    for (const std::string& a : available) {
      if (a == code) return a;
      if (a == language) sameLanguage = &a;  // the language without a territory comes first
      else if (!sameLanguage && a.substr(0, a.find('_')) == language) sameLanguage = &a;
    }
    if (sameLanguage) return *sameLanguage;
  }
  return {};
}

// ---- the locale variables ----

std::vector<std::string> Translations::FromLocaleVariables(const char* (*get)(const char* name)) {
  auto value = [get](const char* name) -> std::string_view {
    const char* v = get(name);
    return v ? std::string_view(v) : std::string_view();
  };
  std::string_view locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (locale = value(name); !locale.empty()) break;
  // The C locale speaks English whatever LANGUAGE says (as glibc's gettext does).
  const std::string_view base = locale.substr(0, locale.find_first_of(".@"));
  if (locale.empty() || base == "C" || base == "POSIX") return {};
  std::vector<std::string> out;
  const std::string_view list = value("LANGUAGE");
  for (size_t start = 0; start < list.size();) {
    size_t end = list.find(':', start);
    if (end == std::string_view::npos) end = list.size();
    if (end > start) out.emplace_back(list.substr(start, end - start));
    start = end + 1;
  }
  if (out.empty()) out.emplace_back(locale);
  return out;
}

}  // namespace engine
