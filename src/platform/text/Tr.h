#pragma once
// The one way a player-facing text reaches the screen: the message written in English in the
// code, looked up in the player's language (Translations).
//
//   label->text = engine::Tr("Play");
//   engine::TrC("key", "Space")                       a message with a context, where the same
//                                                     English word means two things
//   engine::Format(engine::TrN("{count} apple", "{count} apples", n), {{"count", n}})
//                                                     plural forms by the language's rule
//   engine::Format(engine::Tr("{name} is already {action}"), {{"name", key}, {"action", a}})
//                                                     the catalogue sets the words' order
//   constexpr const char* kCaption = engine::TrLater("Scratch card");   marks a text kept
//                                                     in a table, translated where it shows
//
// Never paste translated words together: a sentence is one message with placeholders
// (TextFormat.h), so every language orders it its own way. scripts/update-po.sh finds these
// calls (xgettext's keywords Tr, TrC, TrN, TrNC, TrView, TrLater) and brings the catalogues
// in data/po up to date.
//
// Tr and its kin return a copy (for labels, built once); the *View forms return a view into
// the catalogue without allocating, valid for the engine's life -- or, for a message the
// catalogue lacks, as long as the argument (a literal: always), for per-frame code that
// formats into a buffer it keeps (FormatInto).
// Without a running engine every message reads as written (English).

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

std::string Tr(std::string_view msgid);
std::string TrC(std::string_view context, std::string_view msgid);
std::string TrN(std::string_view singular, std::string_view plural, int64_t n);
std::string TrNC(std::string_view context, std::string_view singular, std::string_view plural, int64_t n);

std::string_view TrView(std::string_view msgid);
std::string_view TrCView(std::string_view context, std::string_view msgid);
std::string_view TrNView(std::string_view singular, std::string_view plural, int64_t n);

// Marks `msgid` for the catalogue and returns it untranslated.
constexpr const char* TrLater(const char* msgid) { return msgid; }

}  // namespace engine
