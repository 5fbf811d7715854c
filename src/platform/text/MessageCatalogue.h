#pragma once
// One language's messages, read from a compiled gettext catalogue (a .mo file, as msgfmt
// writes it from a .po file at build time).
//
// The file: a magic number (0x950412de in the file's byte order, either order is read), a
// revision (major 0 or 1), the number of strings N, the offsets of the table of originals and
// the table of translations (N entries each: a length and an offset, 32-bit), and the hash
// table (not used: lookups go through a map built at load). An original is "msgid", or
// "msgctxt\x04msgid", followed for a plural message by "\0msgid_plural"; its translation is
// the forms, separated by "\0". The entry with the empty msgid is the header, whose
// "Plural-Forms:" line sets the plural rule (English's without one).
//
// Read checks everything before anything is kept: the size (at most k_MaxBytes), the magic,
// the revision, that both tables and every string lie inside the file and end with their NUL,
// and the plural rule. A catalogue that fails is refused whole with one line saying why.
// Strings are kept as they are (UTF-8, which msgfmt writes when the .po says so).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/text/PluralRule.h"

namespace engine {

class MessageCatalogue {
 public:
  static constexpr size_t k_MaxBytes = 8u << 20;
  static constexpr char k_ContextSeparator = '\x04';

  // Fills `out` from the bytes of a .mo file; false with `why` set (and `out` left empty) when
  // they are not one.
  static bool Read(std::span<const uint8_t> bytes, MessageCatalogue& out, std::string& why);

  // The translation of `msgid` in `context` ("" for none); null when the catalogue lacks it
  // or holds it untranslated (an empty string). The view stays valid as long as the catalogue.
  const std::string* Find(std::string_view context, std::string_view msgid) const;
  // The form for `n` of a plural message (found by its singular msgid); null when missing.
  const std::string* FindPlural(std::string_view context, std::string_view msgid, uint64_t n) const;

  const PluralRule& plural() const { return m_Plural; }
  size_t size() const { return m_Entries.size(); }
  // A header field ("Language", "Plural-Forms"), "" when the header lacks it.
  std::string HeaderField(std::string_view name) const;

 private:
  struct Entry {
    std::vector<std::string> forms;  // one without plural forms
  };
  // Keyed by "msgid" or "msgctxt\x04msgid"; lookups build the key in m_Key (so a lookup
  // allocates only while the key grows past what it held before).
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  const Entry* Lookup(std::string_view context, std::string_view msgid) const;

  std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>> m_Entries;
  std::string m_Header;
  PluralRule m_Plural;
  mutable std::string m_Key;
};

}  // namespace engine
