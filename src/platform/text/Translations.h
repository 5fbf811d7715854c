#pragma once
// The language the player reads: the catalogue in use, and the languages the system asks for.
// An engine system (Engine::System<Translations>()), so a new engine starts in English.
//
// Messages are written in English in the code; English needs no catalogue ("en", the
// default). Any other language is the compiled catalogue "locale/<code>.mo" of the data
// folder (FileSystem: the build or install folder, the package on a phone, the page's data in
// a browser). A catalogue is read once and kept for the engine's life, so the texts handed out
// stay valid after a change of language (screens built before show their old language until
// they are built again; generation() tells them).
//
// A message the catalogue lacks, or holds untranslated, reads as written (a plural one by
// English's rule), so a missing or damaged catalogue never leaves a screen without words.
//
// Language codes are a language of two or three small letters, optionally "_" and a
// territory of two capitals ("de", "pt_BR"); the system's own forms ("de_DE.UTF-8@euro",
// BCP 47's "pt-BR") are brought to that form by Normalise.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/text/MessageCatalogue.h"

namespace engine {

class Translations final : public EngineSystem {
 public:
  static constexpr const char* k_English = "en";
  static constexpr const char* k_Folder = "locale";

  // The current engine's; null when no engine runs (then every message reads as written).
  static Translations* current();

  // The code of the catalogue in use ("en" when none).
  const std::string& language() const { return m_Language; }
  // Rises by one at every change of language.
  uint32_t generation() const { return m_Generation; }

  // Puts the catalogue of `code` in use (read from the data folder the first time); "en" or
  // "" is English. False, with one line in the log, when the code is not a language code or
  // its catalogue cannot be read or used: English is in use then.
  bool Use(std::string_view code);
  // Puts a catalogue read from `bytes` in use under `code` (tests and tools); false with
  // `why` set, and nothing changed, when the bytes are not a catalogue.
  bool UseCatalogue(std::string_view code, std::span<const uint8_t> bytes, std::string& why);

  // The message in the language in use; the text given when the catalogue has none (so the
  // view is as long-lived as the argument then).
  std::string_view Message(std::string_view context, std::string_view msgid) const;
  // The form of a plural message for `n`.
  std::string_view Plural(std::string_view context, std::string_view singular, std::string_view plural,
                          uint64_t n) const;

  // ---- the system's languages ----
  // What the system asks for, most wanted first, as the backend found it (the locale's
  // variables on the desktop, the browser's languages in a page); empty for none.
  const std::vector<std::string>& systemLanguages() const { return m_SystemLanguages; }
  void SetSystemLanguages(std::vector<std::string> languages);

  // `name` in the form of a language code: "de_DE.UTF-8@euro" -> "de_DE", "pt-br" ->
  // "pt_BR", "fr" -> "fr"; "" for what is no language ("C", "POSIX", "", "*", "x-pig").
  static std::string Normalise(std::string_view name);
  static bool IsLanguageCode(std::string_view code);
  // The first of `wanted` that `available` has: the same code, else the same language with
  // the territory dropped or another territory (pt_PT takes pt_BR, de_AT takes de); "" when
  // none has a match. `wanted` may be in the system's forms.
  static std::string Match(std::span<const std::string> wanted, std::span<const std::string> available);

  // ---- the desktop's locale variables ----
  // The languages the POSIX locale variables ask for, in glibc's order: LANGUAGE (a list
  // split at ':', heeded only when the locale itself is not C), else LC_ALL, LC_MESSAGES,
  // LANG, the first one set. `get` reads a variable (null when unset).
  static std::vector<std::string> FromLocaleVariables(const char* (*get)(const char* name));

 private:
  struct Loaded {
    std::string code;
    MessageCatalogue catalogue;
  };
  const MessageCatalogue* Find(std::string_view code) const;

  std::vector<std::unique_ptr<Loaded>> m_Loaded;
  const MessageCatalogue* m_Active = nullptr;  // null: English
  std::string m_Language = k_English;
  uint32_t m_Generation = 0;
  std::vector<std::string> m_SystemLanguages;
};

}  // namespace engine
