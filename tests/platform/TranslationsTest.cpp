// Translations: the plural rules of catalogue headers, reading compiled catalogues (and
// refusing every damaged one whole), the language in use with English as the fallback for
// anything missing, filling placeholders, and finding the player's language from the system's.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/io/FileSystem.h"
#include "platform/text/MessageCatalogue.h"
#include "platform/text/PluralRule.h"
#include "platform/text/TextFormat.h"
#include "platform/text/Tr.h"
#include "platform/text/Translations.h"
#include "support/EngineTest.h"
#include "support/ScratchFolder.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// ---- a small .mo writer (the layout msgfmt writes) ----

struct MoEntry {
  std::string original;     // "msgid", "ctx\x04msgid", "msgid\0plural"
  std::string translation;  // forms separated by '\0'
};

void Put32(std::string& out, uint32_t v, bool big) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(big ? v >> (24 - 8 * i) : v >> (8 * i)));
}

std::vector<uint8_t> Mo(std::vector<MoEntry> entries, const std::string& pluralForms = "nplurals=2; plural=(n != 1);",
                        bool big = false) {
  entries.insert(entries.begin(), {"", "Content-Type: text/plain; charset=UTF-8\nPlural-Forms: " + pluralForms + "\n"});
  const auto n = static_cast<uint32_t>(entries.size());
  const uint32_t originals = 28, translations = originals + 8 * n;
  uint32_t at = translations + 8 * n;
  std::string head, tables, strings;
  Put32(head, 0x950412deu, big);
  Put32(head, 0, big);
  Put32(head, n, big);
  Put32(head, originals, big);
  Put32(head, translations, big);
  Put32(head, 0, big);  // no hash table
  Put32(head, at, big);
  std::string origTable, transTable;
  for (const MoEntry& e : entries) {
    Put32(origTable, static_cast<uint32_t>(e.original.size()), big);
    Put32(origTable, at, big);
    strings += e.original + '\0';
    at += static_cast<uint32_t>(e.original.size() + 1);
  }
  for (const MoEntry& e : entries) {
    Put32(transTable, static_cast<uint32_t>(e.translation.size()), big);
    Put32(transTable, at, big);
    strings += e.translation + '\0';
    at += static_cast<uint32_t>(e.translation.size() + 1);
  }
  const std::string all = head + origTable + transTable + strings;
  return std::vector<uint8_t>(all.begin(), all.end());
}

std::string Z(const char* a, const char* b) { return std::string(a) + '\0' + b; }

const std::vector<MoEntry> kGerman = {
    {"Play", "Spielen"},
    {"Untranslated", ""},
    {std::string("key") + '\x04' + "Space", "Leertaste"},
    {Z("{count} apple", "{count} apples"), Z("{count} Apfel", "{count} Äpfel")},
};

// ---- plural rules ----

TEST(PluralRule, PicksEachLanguagesFormByCsPrecedence) {
  struct Case {
    const char* header;
    int count;
    std::map<uint64_t, int> forms;  // n -> form
  };
  const Case cases[] = {
      {"nplurals=2; plural=(n != 1);", 2, {{0, 1}, {1, 0}, {2, 1}, {21, 1}}},
      {"nplurals=2; plural=(n > 1);", 2, {{0, 0}, {1, 0}, {2, 1}, {100, 1}}},
      {"nplurals=1; plural=0;", 1, {{0, 0}, {1, 0}, {7, 0}}},
      // Russian: one, few, many.
      {"nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);",
       3,
       {{1, 0}, {21, 0}, {11, 2}, {2, 1}, {4, 1}, {12, 2}, {22, 1}, {5, 2}, {0, 2}, {111, 2}, {101, 0}}},
      // Arabic's six forms, spaces anywhere, no final semicolon.
      {" nplurals = 6 ; plural = n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : n%100>=11 ? 4 : 5",
       6,
       {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {10, 3}, {11, 4}, {99, 4}, {100, 5}, {102, 5}, {103, 3}}},
      // Arithmetic binds tighter than comparison, && tighter than ||, ! on a group.
      {"nplurals=2; plural=!(n*2+1 < 7 || n - 1 == 9 && n/2 == 5);", 2, {{2, 0}, {3, 1}, {10, 0}, {11, 1}}},
      // A division by zero is 0; a form past the last is the last.
      {"nplurals=2; plural=n/0 + n%0 + 5;", 2, {{3, 1}}},
  };
  for (const Case& c : cases) {
    PluralRule rule;
    std::string why;
    ASSERT_TRUE(rule.Parse(c.header, why)) << c.header << ": " << why;
    EXPECT_EQ(rule.count(), c.count) << c.header;
    for (const auto& [n, form] : c.forms) EXPECT_EQ(rule.Form(n), form) << c.header << " n=" << n;
  }
}

TEST(PluralRule, RefusesWhatItCannotReadAndKeepsTheRuleItHad) {
  std::string deep = "nplurals=2; plural=";
  for (int i = 0; i < 60; ++i) deep += "(";
  deep += "n";
  for (int i = 0; i < 60; ++i) deep += ")";
  std::string longChain = "nplurals=2; plural=n";
  for (int i = 0; i < 200; ++i) longChain += "+n";
  const char* cases[] = {
      "",
      "plural=(n != 1);",
      "nplurals=2;",
      "nplurals=0; plural=0;",
      "nplurals=7; plural=0;",
      "nplurals=x; plural=0;",
      "nplurals=2; plural=(n != 1;",
      "nplurals=2; plural=n ? 1;",
      "nplurals=2; plural=n != ;",
      "nplurals=2; plural=m;",
      "nplurals=2; plural=n 1;",
      "nplurals=2; plural=n = 1;",
      "nplurals=2; plural=99999999999999;",
  };
  PluralRule rule;  // English's: n != 1
  std::string why;
  for (const char* c : cases) {
    why.clear();
    EXPECT_FALSE(rule.Parse(c, why)) << c;
    EXPECT_FALSE(why.empty()) << c;
  }
  EXPECT_FALSE(rule.Parse(deep, why)) << "nesting past the limit";
  EXPECT_FALSE(rule.Parse(longChain, why)) << "more steps than the limit";
  EXPECT_EQ(rule.count(), 2);
  EXPECT_EQ(rule.Form(1), 0);
  EXPECT_EQ(rule.Form(0), 1);
}

// ---- reading catalogues ----

TEST(MessageCatalogue, ReadsMessagesContextsAndPluralsInEitherByteOrder) {
  for (bool big : {false, true}) {
    MessageCatalogue cat;
    std::string why;
    ASSERT_TRUE(MessageCatalogue::Read(Mo(kGerman, "nplurals=2; plural=(n != 1);", big), cat, why)) << why;
    ASSERT_NE(cat.Find("", "Play"), nullptr);
    EXPECT_EQ(*cat.Find("", "Play"), "Spielen");
    EXPECT_EQ(cat.Find("", "Untranslated"), nullptr) << "an empty translation counts as none";
    EXPECT_EQ(cat.Find("", "Missing"), nullptr);
    EXPECT_EQ(cat.Find("", "Space"), nullptr) << "a message with a context is found only in it";
    ASSERT_NE(cat.Find("key", "Space"), nullptr);
    EXPECT_EQ(*cat.Find("key", "Space"), "Leertaste");
    EXPECT_EQ(*cat.FindPlural("", "{count} apple", 1), "{count} Apfel");
    EXPECT_EQ(*cat.FindPlural("", "{count} apple", 3), "{count} Äpfel");
    EXPECT_EQ(cat.HeaderField("Plural-Forms"), "nplurals=2; plural=(n != 1);");
  }
}

TEST(MessageCatalogue, RefusesEveryDamagedFileWhole) {
  const std::vector<uint8_t> good = Mo(kGerman);
  MessageCatalogue cat;
  std::string why;
  // Every cut of the file, and any byte of its tables changed, is either refused or reads
  // inside the file (the reader never looks past the end; the sanitizer build watches).
  for (size_t cut = 0; cut < good.size(); ++cut) {
    const std::vector<uint8_t> part(good.begin(), good.begin() + static_cast<long>(cut));
    EXPECT_FALSE(MessageCatalogue::Read(part, cat, why)) << "cut at " << cut;
    EXPECT_EQ(cat.size(), 0u);
  }
  for (size_t at = 8; at < 28 + 16 * 5; ++at) {
    std::vector<uint8_t> bad = good;
    bad[at] ^= 0xA5;
    MessageCatalogue::Read(bad, cat, why);
  }

  auto with = [&](size_t at, uint32_t v) {
    std::vector<uint8_t> b = good;
    std::memcpy(b.data() + at, &v, 4);
    return b;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> noNul = good;
  noNul.back() = 'x';
  const Case cases[] = {
      {"no magic", with(0, 0x12345678u)},
      {"revision 2", with(4, 2u << 16)},
      {"more messages than the file holds", with(8, 1000000u)},
      {"the table of originals past the end", with(12, static_cast<uint32_t>(good.size()))},
      {"a string past the end", with(28 + 4, 0xFFFFFFF0u)},
      {"a length past the end", with(28, 0x7FFFFFFFu)},
      {"the last string without its NUL", noNul},
      {"a plural rule that cannot be read", Mo(kGerman, "nplurals=2; plural=(n != 1;")},
      {"too large", std::vector<uint8_t>(MessageCatalogue::k_MaxBytes + 1, 0)},
  };
  for (const Case& c : cases) {
    why.clear();
    EXPECT_FALSE(MessageCatalogue::Read(c.bytes, cat, why)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
    EXPECT_EQ(cat.size(), 0u) << c.what;
  }
}

// The catalogues the build compiles from data/po with msgfmt read with this reader, and
// every message holds as many forms as its plural rule names.
TEST(MessageCatalogue, ReadsEveryCatalogueTheBuildMakes) {
  const std::string folder = FileSystem::FindDataFolder(fs::current_path().string(), "alley-runner");
  ASSERT_FALSE(folder.empty()) << "run from the build folder";
  int read = 0;
  for (const auto& entry : fs::directory_iterator(folder + "/" + Translations::k_Folder)) {
    std::vector<uint8_t> bytes;
    FileSystem::ReadError error;
    ASSERT_TRUE(FileSystem::ReadAll(entry.path().string(), bytes, error));
    MessageCatalogue cat;
    std::string why;
    ASSERT_TRUE(MessageCatalogue::Read(bytes, cat, why)) << entry.path() << ": " << why;
    EXPECT_GT(cat.size(), 0u) << entry.path();
    EXPECT_FALSE(cat.HeaderField("Plural-Forms").empty()) << entry.path();
    ++read;
  }
  EXPECT_GT(read, 0);
}

// ---- the language in use ----

class TranslationsTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    saved = FileSystem::dataFolder();
    FileSystem::SetDataFolder(files.path());
    fs::create_directories(files.path() + "/locale");
  }
  void TearDown() override {
    FileSystem::SetDataFolder(saved);
    EngineTest::TearDown();
  }
  void Put(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream(files.path() + "/locale/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
  }
  Translations& t() { return e.System<Translations>(); }

  testing_support::ScratchFolder files;
  std::string saved;
};

TEST_F(TranslationsTest, EnglishUntilALanguageIsChosenAndForWhatItsCatalogueLacks) {
  EXPECT_EQ(t().language(), "en");
  EXPECT_EQ(Tr("Play"), "Play");
  EXPECT_EQ(TrN("{count} apple", "{count} apples", 1), "{count} apple");
  EXPECT_EQ(TrN("{count} apple", "{count} apples", 0), "{count} apples");
  EXPECT_EQ(TrN("{count} apple", "{count} apples", -1), "{count} apple");

  Put("de.mo", Mo(kGerman));
  const uint32_t before = t().generation();
  ASSERT_TRUE(t().Use("de"));
  EXPECT_EQ(t().language(), "de");
  EXPECT_GT(t().generation(), before);
  EXPECT_EQ(Tr("Play"), "Spielen");
  EXPECT_EQ(TrC("key", "Space"), "Leertaste");
  EXPECT_EQ(Tr("Space"), "Space");
  EXPECT_EQ(Tr("Untranslated"), "Untranslated");
  EXPECT_EQ(Tr("Not in the catalogue"), "Not in the catalogue");
  EXPECT_EQ(TrN("{count} apple", "{count} apples", 5), "{count} Äpfel");
  EXPECT_EQ(TrN("{count} pear", "{count} pears", 5), "{count} pears") << "a missing plural by English's rule";

  // A view handed out before a change of language stays readable after it.
  const std::string_view view = TrView("Play");
  ASSERT_TRUE(t().Use("en"));
  EXPECT_EQ(Tr("Play"), "Play");
  EXPECT_EQ(view, "Spielen");
  // Back again: the catalogue read before is used, not read again.
  fs::remove(files.path() + "/locale/de.mo");
  ASSERT_TRUE(t().Use("de"));
  EXPECT_EQ(Tr("Play"), "Spielen");
}

TEST_F(TranslationsTest, AnUnusableChoiceLeavesTheGameInEnglish) {
  std::vector<uint8_t> damaged = Mo(kGerman);
  damaged.resize(damaged.size() / 2);
  Put("fr.mo", damaged);
  fs::create_directories(files.path() + "/locale/es.mo");  // a folder in its place
  Put("de.mo", Mo(kGerman));
  const char* cases[] = {"fr", "es", "it", "../de", "de/../de", "DE", "d", "deutsch", "de_de"};
  for (const char* code : cases) {
    ASSERT_TRUE(t().Use("de"));
    EXPECT_FALSE(t().Use(code)) << code;
    EXPECT_EQ(t().language(), "en") << code;
    EXPECT_EQ(Tr("Play"), "Play") << code;
  }
}

TEST(Translations, WithoutAnEngineEveryMessageReadsAsWritten) {
  ASSERT_EQ(Engine::currentOrNull(), nullptr);
  EXPECT_EQ(Tr("Play"), "Play");
  EXPECT_EQ(TrC("key", "Space"), "Space");
  EXPECT_EQ(TrN("{count} apple", "{count} apples", 2), "{count} apples");
  EXPECT_EQ(TrNView("{count} apple", "{count} apples", 1), "{count} apple");
}

// ---- placeholders ----

TEST(TextFormat, FillsNamedPlaceholdersWhereverTheLanguagePutsThem) {
  struct Case {
    const char* pattern;
    std::string expected;
  };
  const Case cases[] = {
      {"{name} scored {score}", "Tom scored 1500"},
      {"{score} Punkte für {name}", "1500 Punkte für Tom"},
      {"{score}{score}", "15001500"},
      {"{{score}} is {score}", "{score} is 1500"},
      {"{missing} stays", "{missing} stays"},
      {"an open { brace", "an open { brace"},
      {"{name", "{name"},
      {"{} and }", "{} and }"},
      {"{negative}", "-42"},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Format(c.pattern, {{"name", "Tom"}, {"score", 1500}, {"negative", -42}}), c.expected) << c.pattern;

  std::string out;
  out.reserve(64);
  const char* before = out.data();
  FormatInto(out, "{a} and {b}", {{"a", std::string("one")}, {"b", 2u}});
  EXPECT_EQ(out, "one and 2");
  EXPECT_EQ(out.data(), before) << "a buffer with room is reused";
}

// ---- the system's languages ----

TEST(Translations, FindsThePlayersLanguageFromTheSystemsForms) {
  struct Norm {
    const char* name;
    const char* code;
  };
  const Norm norms[] = {{"de_DE.UTF-8", "de_DE"}, {"de_DE.UTF-8@euro", "de_DE"}, {"pt-br", "pt_BR"},
                        {"pt_BR", "pt_BR"},       {"fr", "fr"},                 {"zh-Hant-TW", "zh"},
                        {"C", ""},                {"POSIX", ""},                {"C.UTF-8", ""},
                        {"", ""},                 {"*", ""},                    {"x-pig", ""},
                        {"sr_RS@latin", "sr_RS"}, {"EN_us", "en_US"}};
  for (const Norm& n : norms) EXPECT_EQ(Translations::Normalise(n.name), n.code) << n.name;

  const std::vector<std::string> available = {"en", "de", "fr", "es", "pt_BR"};
  struct Case {
    std::vector<std::string> wanted;
    const char* match;
  };
  const Case cases[] = {
      {{"de_AT.UTF-8"}, "de"},
      {{"pt_PT"}, "pt_BR"},
      {{"pt-BR"}, "pt_BR"},
      {{"ja_JP", "fr_CA"}, "fr"},
      {{"ja_JP", "it"}, ""},
      {{"C"}, ""},
      {{}, ""},
      {{"en_GB", "de"}, "en"},
  };
  for (const Case& c : cases) EXPECT_EQ(Translations::Match(c.wanted, available), c.match);
  // A language without a territory comes before another territory of it.
  EXPECT_EQ(Translations::Match(std::vector<std::string>{"pt_PT"}, std::vector<std::string>{"pt_BR", "pt"}), "pt");
}

TEST(Translations, ReadsTheLocaleVariablesAsGlibcDoes) {
  struct Case {
    std::map<std::string, std::string> vars;
    std::vector<std::string> languages;
  };
  const Case cases[] = {
      {{}, {}},
      {{{"LANG", "de_DE.UTF-8"}}, {"de_DE.UTF-8"}},
      {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}}, {"fr_FR.UTF-8"}},
      {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}, {"LC_ALL", "es_ES.UTF-8"}}, {"es_ES.UTF-8"}},
      {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "pt_BR:fr::de"}}, {"pt_BR", "fr", "de"}},
      // The C locale is English whatever LANGUAGE asks for.
      {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "de"}}, {}},
      {{{"LANGUAGE", "de"}}, {}},
      {{{"LC_ALL", ""}, {"LANG", "es_MX.UTF-8"}}, {"es_MX.UTF-8"}},
  };
  for (const Case& c : cases) {
    static const std::map<std::string, std::string>* vars;
    vars = &c.vars;
    const auto got = Translations::FromLocaleVariables([](const char* name) -> const char* {
      auto it = vars->find(name);
      return it == vars->end() ? nullptr : it->second.c_str();
    });
    EXPECT_EQ(got, c.languages);
  }
}

}  // namespace
