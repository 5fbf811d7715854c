// The rule for a typed high-score name: what is kept, what is dropped, where it is cut.

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Text.h"
#include "progress/PlayerName.h"

namespace {

// Feeds typed names through PlayerName::Clean and compares the exact bytes kept. Whatever the
// input, the result must also fit k_MaxLength, counted in characters, and must pass through a
// second cleaning unchanged.
TEST(PlayerName, CleansWhatWasTyped) {
  struct Case {
    const char* name;
    std::string typed;
    std::string kept;
  };
  // Some literals are split, as in "\x85" "b", because a hex escape would otherwise swallow the b
  // as another digit. Inputs with a nul byte need an explicit length, or the string would end
  // there. In "ABCDEFGHIJKLMNO PQR" the sixteenth character is the space, so the cut leaves
  // fifteen letters.
  const Case cases[] = {
      {"a plain name", "Tom", "Tom"},
      {"empty", "", ""},
      {"only spaces", "     ", ""},
      {"only blanks of several kinds", " \t\xC2\xA0\xE3\x80\x80\n", ""},
      {"spaces at either end", "  Ann Lee  ", "Ann Lee"},
      {"runs of blanks inside become one space", "Ann \t  Lee", "Ann Lee"},
      {"control characters go", std::string("A\x01" "n\x1B[2Jn\x7F", 9), "An[2Jn"},
      {"a nul byte goes", std::string("Al\0ex", 5), "Alex"},
      {"C1 controls go", "Bo\xC2\x85" "b", "Bob"},
      {"invisible format characters go", "Ev\xE2\x80\x8B" "e\xE2\x80\xAE" "n\xEF\xBB\xBF", "Even"},
      {"malformed UTF-8 goes, whole characters stay", "Jos\xC3\xA9\xFF\xC3\x28\xE2\x82", "José("},
      {"an overlong form and a surrogate go", "A\xC0\xAF" "B\xED\xA0\x80" "C", "ABC"},
      {"cut at sixteen characters", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "ABCDEFGHIJKLMNOP"},
      {"cut counts characters, not bytes", "ÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅ", "ÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅ"},
      {"a space that would be the seventeenth character is not kept", "ABCDEFGHIJKLMNOP QRS", "ABCDEFGHIJKLMNOP"},
      {"a cut never ends on a space", "ABCDEFGHIJKLMNO PQR", "ABCDEFGHIJKLMNO"},
      {"emoji are characters like others", "Cat \xF0\x9F\x90\x88", "Cat \xF0\x9F\x90\x88"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string kept = PlayerName::Clean(c.typed);
    EXPECT_EQ(kept, c.kept);
    EXPECT_LE(engine::Text::GlyphCount(kept), PlayerName::k_MaxLength);
    EXPECT_EQ(PlayerName::Clean(kept), kept);  // cleaning twice changes nothing
  }
}

}  // namespace
