#include "platform/text/Tr.h"

#include "platform/text/Translations.h"

namespace engine {

namespace {
// Plural rules take the count's size; a negative count takes the form of its size ("-1
// life" reads as "1 life" does).
uint64_t Count(int64_t n) { return n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n); }
}  // namespace

std::string_view TrCView(std::string_view context, std::string_view msgid) {
  const Translations* t = Translations::current();
  return t ? t->Message(context, msgid) : msgid;
}

std::string_view TrView(std::string_view msgid) { return TrCView({}, msgid); }

std::string_view TrNView(std::string_view singular, std::string_view plural, int64_t n) {
  const Translations* t = Translations::current();
  if (!t) return Count(n) == 1 ? singular : plural;
  return t->Plural({}, singular, plural, Count(n));
}

std::string Tr(std::string_view msgid) { return std::string(TrView(msgid)); }

std::string TrC(std::string_view context, std::string_view msgid) { return std::string(TrCView(context, msgid)); }

std::string TrN(std::string_view singular, std::string_view plural, int64_t n) {
  return std::string(TrNView(singular, plural, n));
}

std::string TrNC(std::string_view context, std::string_view singular, std::string_view plural, int64_t n) {
  const Translations* t = Translations::current();
  if (!t) return std::string(Count(n) == 1 ? singular : plural);
  return std::string(t->Plural(context, singular, plural, Count(n)));
}

}  // namespace engine
