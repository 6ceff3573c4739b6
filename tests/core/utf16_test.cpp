/*
 * Checks the conversions between the program's byte strings and UTF-16 in both directions. Two
 * functions read bytes: both take UTF-8 and turn malformed bytes into Latin-1 characters, but only
 * path_to_utf16 accepts the three-byte form of a lone surrogate. That exception lets a file name
 * with unpaired surrogates survive utf16_to_utf8 and back, which the last test tries for each
 * single unit and for pairs at the range borders.
 */
#include "core/utf16.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

using namespace std::string_literals;

// Names as users write them, in the scripts the Windows tests drop.
TEST(Utf16, NamesInEveryScriptBothWays) {
  // A code point above 0xFFFF needs two units: F0 9F 8E AC is 0x1F3AC, less 0x10000 leaves 0xF3AC,
  // whose upper ten bits give 0xD83C and lower ten 0xDFAC.
  const struct {
    const char* name;
    std::string bytes;
    std::u16string text;
    bool lone_surrogate = false;  // only a path reads it so
  } cases[] = {
      {"ascii path", "C:\\clips\\a.264", u"C:\\clips\\a.264"},
      {"empty", "", u""},
      {"byte 0 is a character", "a\0b"s, u"a\0b"s},
      {"cyrillic", "\xD0\x9A\xD0\xBB\xD0\xB8\xD0\xBF.264", u"\u041A\u043B\u0438\u043F.264"},
      {"greek", "\xCE\xB2\xCE\xAF\xCE\xBD\xCF\x84\xCE\xB5\xCE\xBF",
       u"\u03B2\u03AF\u03BD\u03C4\u03B5\u03BF"},
      {"japanese", "\xE5\x8B\x95\xE7\x94\xBB.hevc", u"\u52D5\u753B.hevc"},
      {"emoji outside the basic plane", "\xF0\x9F\x8E\xAC.265", u"\xD83C\xDFAC.265"},
      {"highest code point", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
      {"last two-byte and first three-byte", "\xDF\xBF\xE0\xA0\x80", u"\u07FF\u0800"},
      {"lone high surrogate", "a\xED\xA0\x80z", u"a\xD800z", true},
      {"lone low surrogate", "\xED\xBF\xBF", u"\xDFFF", true},
      {"low before high is two lone ones", "\xED\xB0\x80\xED\xA0\x80", u"\xDC00\xD800", true},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(corvalin::path_to_utf16(row.bytes), row.text);
    if (!row.lone_surrogate) {
      EXPECT_EQ(corvalin::utf8_to_utf16(row.bytes), row.text);
    }
    // The way back has no second form: a lone surrogate is written as three bytes, 0xD800 as ED A0
    // 80.
    EXPECT_EQ(corvalin::utf16_to_utf8(row.text), row.bytes);
  }
}

// Outside a path, text is UTF-8 or its bytes are Latin-1, as the Qt window
// shows them: a surrogate's three bytes are three characters there.
TEST(Utf16, OnlyAPathCarriesALoneSurrogate) {
  const struct {
    const char* name;
    std::string bytes;
    std::u16string text;
    std::u16string path;
  } cases[] = {
      {"lone high surrogate", "a\xED\xA0\x80z", u"a\u00ED\u00A0\u0080z", u"a\xD800z"},
      {"lone low surrogate", "\xED\xBF\xBF", u"\u00ED\u00BF\u00BF", u"\xDFFF"},
      {"a surrogate pair's bytes are two lone ones", "\xED\xA0\xBD\xED\xB8\x80",
       u"\u00ED\u00A0\u00BD\u00ED\u00B8\u0080", u"\xD83D\xDE00"},
      {"last before the surrogates", "\xED\x9F\xBF", u"\uD7FF", u"\uD7FF"},
      {"surrogate cut by the end", "\xED\xA0", u"\u00ED\u00A0", u"\u00ED\u00A0"},
      {"byte 0 inside a surrogate", "\xED\xA0\0"s, u"\u00ED\u00A0\0"s, u"\u00ED\u00A0\0"s},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // The way back is not checked here because it would not return these bytes: D83D DE00 is a
    // proper pair and is written as four bytes, not the six it was read from.
    EXPECT_EQ(corvalin::utf8_to_utf16(row.bytes), row.text);
    EXPECT_EQ(corvalin::path_to_utf16(row.bytes), row.path);
  }
}

TEST(Utf16, BytesThatAreNotUtf8BecomeTheirLatin1Characters) {
  const struct {
    const char* name;
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {"latin-1 name", "\xE9t\xE9", u"\u00E9t\u00E9"},
      {"stray continuation byte", "a\x80z", u"a\u0080z"},
      {"0xff and 0xf5", "\xFF\xF5", u"\u00FF\u00F5"},
      {"truncated at the end", "a\xE5\x8B", u"a\u00E5\u008B"},
      {"truncated before ascii", "\xE5\x8Bz", u"\u00E5\u008Bz"},
      {"overlong slash", "\xC0\xAF", u"\u00C0\u00AF"},
      {"overlong three-byte", "\xE0\x80\x80", u"\u00E0\u0080\u0080"},
      {"above the highest code point", "\xF4\x90\x80\x80", u"\u00F4\u0090\u0080\u0080"},
      {"byte 0 inside a sequence", "\xD0\0z"s, u"\u00D0\0z"s},
  };
  // Each byte becomes the unit of the same value, so E5 8B gives 00E5 008B. The path function must
  // agree, as its leniency covers surrogates and no other malformed bytes.
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(corvalin::utf8_to_utf16(row.bytes), row.text);
    EXPECT_EQ(corvalin::path_to_utf16(row.bytes), row.text);
  }
}

// Whatever the system names a file, the bytes inside the program give back
// that very name: every single unit, and every pair of units around the
// surrogate ranges (paired, lone, reversed).
TEST(Utf16, EveryNameTheSystemGivesComesBackUnchanged) {
  // The counter is wider than a unit; a 16-bit one would wrap to 0 and never end the loop.
  for (std::uint32_t unit = 0; unit <= 0xFFFF; ++unit) {
    const std::u16string text(1, static_cast<char16_t>(unit));
    ASSERT_EQ(corvalin::path_to_utf16(corvalin::utf16_to_utf8(text)), text) << unit;
  }
  const char16_t edges[] = {0x0000, 0x007F, 0x0080, 0xD7FF, 0xD800, 0xDBFF,
                            0xDC00, 0xDFFF, 0xE000, 0xFFFD, 0xFFFF};
  for (const char16_t first : edges) {
    for (const char16_t second : edges) {
      // The x behind the pair shows that the decoder takes no unit too many. D800 with DC00 is a
      // pair, and DC00 with D800 is two lone surrogates.
      const std::u16string text{first, second, u'x'};
      ASSERT_EQ(corvalin::path_to_utf16(corvalin::utf16_to_utf8(text)), text)
          << int(first) << " " << int(second);
    }
  }
}
