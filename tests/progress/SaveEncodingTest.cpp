// The primitive encoding of the save file: little-endian numbers, one-byte flags, and
// strings as .NET's BinaryWriter writes them (7-bit length prefix of the UTF-8 bytes), with
// ill-formed UTF-8 read as .NET reads it (one U+FFFD per maximal ill-formed subpart).

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "progress/SaveReader.h"
#include "progress/SaveWriter.h"
#include "progress/Utf8.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Pins the save encoding byte for byte: values go through SaveWriter and are compared with literal
// bytes, then a fresh SaveReader reads them back. Damaged input is laid out by hand, since the
// writer repairs text and could not produce it. This helper reads one string from the start of a
// buffer. A caller that passes no flag cannot tell a failed read from its text alone.
std::string Read(const Bytes& b, bool* ok = nullptr) {
  SaveReader r(b);
  std::string s;
  bool good = r.ReadString(s);
  if (ok) *ok = good;
  return s;
}

TEST(SaveEncoding, NumbersAndFlagsAreLittleEndian) {
  SaveWriter w;
  w.WriteInt32(0x01020304);
  w.WriteInt32(-2);
  w.WriteFloat(std::numeric_limits<float>::lowest());
  w.WriteBool(true);
  w.WriteBool(false);
  // -2 is stored as FE FF FF FF, and the lowest float, 0xFF7FFFFF, as FF FF 7F FF. With one byte
  // for each flag that makes fourteen bytes, with no padding or type marks between the values.
  EXPECT_EQ(w.bytes(), (Bytes{0x04, 0x03, 0x02, 0x01, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                              0x7F, 0xFF, 0x01, 0x00}));

  SaveReader r(w.bytes());
  int32_t a, b;
  float f;
  bool t, u;
  // The format carries no type marks, so reads must follow the order of the writes; && keeps them
  // left to right and stops at the first failure.
  ASSERT_TRUE(r.ReadInt32(a) && r.ReadInt32(b) && r.ReadFloat(f) && r.ReadBool(t) &&
              r.ReadBool(u));
  EXPECT_EQ(a, 0x01020304);
  EXPECT_EQ(b, -2);
  EXPECT_EQ(f, std::numeric_limits<float>::lowest());
  EXPECT_TRUE(t);
  EXPECT_FALSE(u);
  EXPECT_EQ(r.remaining(), 0u);
}

TEST(SaveEncoding, AnyNonZeroFlagByteIsTrueAndNaNKeepsItsBits) {
  Bytes b{0x7F, 0x01, 0x00, 0xC0, 0x7F};  // flag 0x7F, then a NaN with payload 1
  SaveReader r(b);
  bool flag;
  float nan;
  ASSERT_TRUE(r.ReadBool(flag) && r.ReadFloat(nan));
  EXPECT_TRUE(flag);
  SaveWriter w;
  // A NaN is not equal even to itself, so the value is written again and its bytes are compared,
  // which also shows that the payload survived.
  w.WriteFloat(nan);
  EXPECT_EQ(w.bytes(), (Bytes{0x01, 0x00, 0xC0, 0x7F}));
}

TEST(SaveEncoding, StringLengthIsA7BitPrefixOfTheUtf8Bytes) {
  struct Case {
    size_t length;
    // Each byte carries seven bits, lowest first, and its top bit says that another follows. 300
    // is 2 * 128 + 44, so it becomes 0x2C with the top bit set, 0xAC, and then 0x02. The pairs 127
    // and 128, 16383 and 16384 sit on either side of a change in prefix size.
    Bytes prefix;
  } cases[] = {{0, {0x00}},           {1, {0x01}},
               {127, {0x7F}},         {128, {0x80, 0x01}},
               {300, {0xAC, 0x02}},   {16383, {0xFF, 0x7F}},
               {16384, {0x80, 0x80, 0x01}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    const std::string s(c.length, 'x');
    SaveWriter w;
    w.WriteString(s);
    ASSERT_EQ(w.size(), c.prefix.size() + c.length);
    EXPECT_EQ(Bytes(w.bytes().begin(), w.bytes().begin() + static_cast<long>(c.prefix.size())),
              c.prefix);
    bool ok;
    EXPECT_EQ(Read(w.bytes(), &ok), s);
    EXPECT_TRUE(ok);
  }
  // The length counts bytes, not characters: "é" is two bytes, no byte-order mark.
  SaveWriter w;
  w.WriteString("\xC3\xA9");
  EXPECT_EQ(w.bytes(), (Bytes{0x02, 0xC3, 0xA9}));
}

TEST(SaveEncoding, BadLengthsFailWithoutReadingPastTheEnd) {
  struct Case {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"no length byte", {}},
      {"length runs off the end", {0x80}},
      {"longer than the bytes left", {0x05, 'a', 'b'}},
      {"huge length", {0xFF, 0xFF, 0xFF, 0xFF, 0x07, 'a'}},
      {"negative length (bit 31)", {0x80, 0x80, 0x80, 0x80, 0x08}},
      {"more than 32 bits", {0x80, 0x80, 0x80, 0x80, 0x10}},
      {"sixth length byte", {0x80, 0x80, 0x80, 0x80, 0x80, 0x00}},
  };
  // The fifth length byte supplies bits 28 and up: 0x08 there sets bit 31 and makes the length
  // negative, while 0x10 would need bit 32. In each case the reader must refuse before it takes
  // any text.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SaveReader r(c.bytes);
    std::string s;
    EXPECT_FALSE(r.ReadString(s));
    EXPECT_TRUE(r.failed());
    EXPECT_FALSE(r.error().empty());
    int32_t i;
    EXPECT_FALSE(r.ReadInt32(i)) << "a failed reader stays failed";
  }
  // A non-minimal prefix is still a valid length, as .NET reads it.
  EXPECT_EQ(Read({0x81, 0x00, 'z'}), "z");
}

TEST(SaveEncoding, CountsAreCheckedAgainstTheBytesLeft) {
  SaveWriter w;
  w.WriteInt32(3);
  for (int i = 0; i < 3 * 8; ++i) w.WriteBool(true);
  {
    SaveReader r(w.bytes());
    int32_t n;
    // 24 bytes follow the count, so three items of 8 fit exactly, while three of 9 would need 27
    // and are refused below. Checking first keeps a damaged count from driving a long loop or a
    // huge allocation.
    EXPECT_TRUE(r.ReadCount(n, 8, "pairs"));
    EXPECT_EQ(n, 3);
  }
  {
    SaveReader r(w.bytes());
    int32_t n;
    EXPECT_FALSE(r.ReadCount(n, 9, "pairs"));
    EXPECT_NE(r.error().find("pairs"), std::string::npos);
  }
  SaveWriter neg;
  neg.WriteInt32(-1);
  SaveReader r(neg.bytes());
  int32_t n;
  EXPECT_FALSE(r.ReadCount(n, 1, "names"));
  EXPECT_NE(r.error().find("negative"), std::string::npos);
}

TEST(SaveEncoding, IllFormedUtf8BecomesOneReplacementPerMaximalSubpart) {
  const std::string R = "\xEF\xBF\xBD";
  // A maximal subpart is the longest start of a valid sequence. E2 82 could still have become a
  // character, so both bytes share one replacement. E0 80 could not, since 80 is not allowed after
  // E0, so each byte gets its own.
  struct Case {
    const char* what;
    std::string in, out;
  } cases[] = {
      {"valid text is kept", "Tom \xC3\xA9\xE2\x82\xAC\xF0\x9F\x90\xB1", "Tom \xC3\xA9\xE2\x82\xAC\xF0\x9F\x90\xB1"},
      {"lone continuation", "a\x80z", "a" + R + "z"},
      {"overlong lead C0", "\xC0\xAF", R + R},
      {"E0 with a low second byte", "\xE0\x80\x80", R + R + R},
      {"surrogate", "\xED\xA0\x80", R + R + R},
      {"truncated 3-byte sequence", "\xE2\x82z", R + "z"},
      {"truncated 4-byte at the end", "\xF0\x9F\x90", R},
      {"past U+10FFFF", "\xF4\x90\x80\x80", R + R + R + R},
      {"F5 and FF", "\xF5\xFF", R + R},
      {"byte-order mark is a character", "\xEF\xBB\xBFx", "\xEF\xBB\xBFx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One length byte is enough here because each input is shorter than 128 bytes.
    Bytes b{static_cast<uint8_t>(c.in.size())};  // laid out by hand: the writer repairs
    b.insert(b.end(), c.in.begin(), c.in.end());
    EXPECT_EQ(Read(b), c.out);
    EXPECT_TRUE(Utf8::IsValid(c.out));
    EXPECT_EQ(Utf8::IsValid(c.in), c.in == c.out);
  }
}

TEST(SaveEncoding, WriterRepairsIllFormedTextSoItReadsBackUnchanged) {
  SaveWriter w;
  // The stray byte grows into three when repaired, so the length prefix must count the ten
  // repaired bytes, not the original eight, or the reader would stop short.
  w.WriteString("bad\xFFname");
  const std::string back = Read(w.bytes());
  EXPECT_EQ(back, "bad\xEF\xBF\xBDname");
  SaveWriter again;
  again.WriteString(back);
  EXPECT_EQ(again.bytes(), w.bytes());
}

}  // namespace
