#include "platform/text/MessageCatalogue.h"

// Sections: reading; looking up.

namespace engine {

// ---- reading ----

namespace {

constexpr uint32_t kMagic = 0x950412deu;

struct Reader {
  std::span<const uint8_t> bytes;
  bool swap = false;

  bool U32(uint64_t at, uint32_t& out) const {
    if (at > bytes.size() || bytes.size() - at < 4) return false;
    const uint32_t le = static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
                        static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
    out = swap ? (le >> 24) | ((le >> 8) & 0xff00u) | ((le << 8) & 0xff0000u) | (le << 24) : le;
    return true;
  }
  // The string of table entry `index` in the table at `table`: its length and offset, and a
  // NUL right after it, inside the file.
  bool String(uint32_t table, uint32_t index, std::string_view& out, std::string& why, const char* which) const {
    const uint64_t at = static_cast<uint64_t>(table) + static_cast<uint64_t>(index) * 8;
    uint32_t length = 0, offset = 0;
    if (!U32(at, length) || !U32(at + 4, offset)) {
      why = std::string("the table of ") + which + " runs past the end of the file";
      return false;
    }
    if (offset > bytes.size() || bytes.size() - offset <= length || bytes[size_t{offset} + length] != 0) {
      why = std::string(which) + " " + std::to_string(index) + " lies outside the file or has no end";
      return false;
    }
    out = std::string_view(reinterpret_cast<const char*>(bytes.data()) + offset, length);
    return true;
  }
};

}  // namespace

bool MessageCatalogue::Read(std::span<const uint8_t> bytes, MessageCatalogue& out, std::string& why) {
  out = MessageCatalogue();
  if (bytes.size() > k_MaxBytes) {
    why = "it is larger than " + std::to_string(k_MaxBytes) + " bytes";
    return false;
  }
  Reader r{bytes};
  uint32_t magic = 0;
  if (!r.U32(0, magic) || bytes.size() < 20) {
    why = "it is too short to be a catalogue";
    return false;
  }
  if (magic != kMagic) {
    r.swap = true;
    r.U32(0, magic);
    if (magic != kMagic) {
      why = "it is not a compiled catalogue (no .mo magic number)";
      return false;
    }
  }
  uint32_t revision = 0, count = 0, originals = 0, translations = 0;
  r.U32(4, revision);
  r.U32(8, count);
  r.U32(12, originals);
  r.U32(16, translations);
  if ((revision >> 16) > 1) {
    why = "its revision " + std::to_string(revision >> 16) + " is unknown";
    return false;
  }
  // Each entry takes 16 bytes of tables and at least two NULs: a count past that is a lie.
  if (count > bytes.size() / 16) {
    why = "it claims " + std::to_string(count) + " messages, more than its size holds";
    return false;
  }
  MessageCatalogue cat;
  cat.m_Entries.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    std::string_view original, translated;
    if (!r.String(originals, i, original, why, "original") || !r.String(translations, i, translated, why, "translation"))
      return false;
    // The singular msgid (with its context) is the key; a plural's msgid_plural follows a NUL.
    const std::string_view key = original.substr(0, original.find('\0'));
    if (key.empty()) {
      cat.m_Header.assign(translated);
      continue;
    }
    Entry e;
    for (size_t start = 0;;) {
      const size_t end = translated.find('\0', start);
      e.forms.emplace_back(translated.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
      if (end == std::string_view::npos) break;
      start = end + 1;
    }
    cat.m_Entries.insert_or_assign(std::string(key), std::move(e));
  }
  if (const std::string rule = cat.HeaderField("Plural-Forms"); !rule.empty()) {
    std::string ruleWhy;
    if (!cat.m_Plural.Parse(rule, ruleWhy)) {
      why = "its Plural-Forms line cannot be used: " + ruleWhy;
      return false;
    }
  }
  out = std::move(cat);
  return true;
}

std::string MessageCatalogue::HeaderField(std::string_view name) const {
  const std::string_view h(m_Header);
  for (size_t line = 0; line < h.size();) {
    size_t end = h.find('\n', line);
    if (end == std::string_view::npos) end = h.size();
    const std::string_view l = h.substr(line, end - line);
    if (l.size() > name.size() && l.substr(0, name.size()) == name && l[name.size()] == ':') {
      std::string_view v = l.substr(name.size() + 1);
      while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
      return std::string(v);
    }
    line = end + 1;
  }
  return {};
}

// ---- looking up ----

const MessageCatalogue::Entry* MessageCatalogue::Lookup(std::string_view context, std::string_view msgid) const {
  decltype(m_Entries)::const_iterator it;
  if (context.empty()) {
    it = m_Entries.find(msgid);
  } else {
    m_Key.assign(context);
    m_Key.push_back(k_ContextSeparator);
    m_Key.append(msgid);
    it = m_Entries.find(std::string_view(m_Key));
  }
  return it == m_Entries.end() ? nullptr : &it->second;
}

const std::string* MessageCatalogue::Find(std::string_view context, std::string_view msgid) const {
  const Entry* e = Lookup(context, msgid);
  if (!e || e->forms.empty() || e->forms[0].empty()) return nullptr;
  return &e->forms[0];
}

const std::string* MessageCatalogue::FindPlural(std::string_view context, std::string_view msgid, uint64_t n) const {
  const Entry* e = Lookup(context, msgid);
  if (!e) return nullptr;
  const auto form = static_cast<size_t>(m_Plural.Form(n));
  // A catalogue with fewer forms than its rule names, or an empty form: as if untranslated.
  if (form >= e->forms.size() || e->forms[form].empty()) return nullptr;
  return &e->forms[form];
}

}  // namespace engine
