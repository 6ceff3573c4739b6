/*
 * Checks utf8_character, which decodes the one character starting at a given offset and reports
 * length 0 when no well-formed UTF-8 starts there. A table covers the borders of each length and
 * the malformed forms. The exhaustive test then compares the decoder with a small encoder written
 * here, over all three-byte texts and all code points but the surrogates.
 */
#include "bytes/utf8.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using corvalin::utf8_character;

TEST(Utf8, WellFormedSequencesOnly) {
  const struct {
    const char* name;
    std::string bytes;
    // Where decoding starts. In "a\xC3\xA9z" offset 1 gives a two-byte character, while offset 2
    // falls inside it and gives none: the decoder does not step back to the lead byte.
    std::size_t at;
    char32_t code;  // when length is not 0
    std::size_t length;
  } cases[] = {
      {"ascii", "a", 0, U'a', 1},
      {"byte 0 is a character", "\0"s, 0, 0, 1},
      {"last one-byte", "\x7F", 0, 0x7F, 1},
      {"first two-byte", "\xC2\x80", 0, 0x80, 2},
      {"last two-byte", "\xDF\xBF", 0, 0x7FF, 2},
      {"first three-byte", "\xE0\xA0\x80", 0, 0x800, 3},
      {"last before the surrogates", "\xED\x9F\xBF", 0, 0xD7FF, 3},
      {"first behind the surrogates", "\xEE\x80\x80", 0, 0xE000, 3},
      {"last three-byte", "\xEF\xBF\xBF", 0, 0xFFFF, 3},
      {"first four-byte", "\xF0\x90\x80\x80", 0, 0x10000, 4},
      {"highest code point", "\xF4\x8F\xBF\xBF", 0, 0x10FFFF, 4},
      {"in the middle of a text", "a\xC3\xA9z", 1, 0xE9, 2},
      {"a continuation byte where the text is read", "a\xC3\xA9z", 2, 0, 0},
      {"lone high surrogate", "\xED\xA0\x80", 0, 0, 0},
      {"lone low surrogate", "\xED\xBF\xBF", 0, 0, 0},
      {"overlong slash", "\xC0\xAF", 0, 0, 0},
      {"overlong two-byte", "\xC1\xBF", 0, 0, 0},
      {"overlong three-byte", "\xE0\x9F\xBF", 0, 0, 0},
      {"overlong four-byte", "\xF0\x8F\xBF\xBF", 0, 0, 0},
      {"above the highest code point", "\xF4\x90\x80\x80", 0, 0, 0},
      {"leads never in UTF-8", "\xF5\x80\x80\x80", 0, 0, 0},
      {"byte 0xFF", "\xFF", 0, 0, 0},
      {"latin-1 byte before ascii", "\xE9t", 0, 0, 0},
      {"stray continuation byte", "\x80", 0, 0, 0},
      {"cut by the end", "\xE2\x82", 0, 0, 0},
      {"byte 0 in place of a continuation", "\xC3\0"s, 0, 0, 0},
      {"ascii in place of the last continuation", "\xF0\x9F\x98z", 0, 0, 0},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const corvalin::Utf8Character character = utf8_character(row.bytes, row.at);
    EXPECT_EQ(character.length, row.length);
    // The code is not compared for length 0, so callers should look at the length first. A zero
    // code alone proves nothing, as byte 0 is a valid character with length 1.
    if (row.length != 0) {
      EXPECT_EQ(static_cast<std::uint32_t>(character.code), static_cast<std::uint32_t>(row.code));
    }
  }
}

// The bytes of a code point as UTF-8 writes it: the reference the decoder is
// held to.
std::string encoded(char32_t code) {
  // The value is not checked: a surrogate would be encoded like any other three-byte code, so the
  // loops below skip surrogates before calling.
  std::string bytes;
  if (code < 0x80) {
    bytes += static_cast<char>(code);
  } else if (code < 0x800) {
    // For 0xE9 the lead is C0 | 3 = C3 and the second byte 80 | 29 = A9. The shift binds tighter
    // than the |.
    bytes += static_cast<char>(0xC0 | code >> 6);
    bytes += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    bytes += static_cast<char>(0xE0 | code >> 12);
    bytes += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    bytes += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    // For 0x10FFFF the four bytes come out as F4 8F BF BF.
    bytes += static_cast<char>(0xF0 | code >> 18);
    bytes += static_cast<char>(0x80 | (code >> 12 & 0x3F));
    bytes += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    bytes += static_cast<char>(0x80 | (code & 0x3F));
  }
  return bytes;
}

bool surrogate(char32_t code) {
  return code >= 0xD800 && code <= 0xDFFF;
}

// Three bytes begin a character exactly when they begin the encoding of a
// code point that is no surrogate, and then it is that one; every code
// point's encoding reads back as the code point.
TEST(Utf8, AgreesWithTheEncodingOfEveryCodePoint) {
  // Which three-byte texts begin with an encoding of up to three bytes.
  std::vector<bool> begins_one(std::size_t{1} << 24);
  // Stops below 0x10000, where four-byte encodings begin; those cannot fit into the three bytes
  // tried here.
  for (char32_t code = 0; code < 0x10000; ++code) {
    if (surrogate(code)) continue;
    const std::string bytes = encoded(code);
    std::uint32_t prefix = 0;
    // The cast keeps bytes from 0x80 up from being sign-extended, which would set the higher bits
    // of the prefix.
    for (const char c : bytes) prefix = prefix << 8 | static_cast<unsigned char>(c);
    // The bytes behind the encoding may be anything. "a" leaves 16 free bits and so marks 65536
    // texts from 0x610000 on; a three-byte encoding leaves none and marks just itself.
    const std::size_t free_bits = 8 * (3 - bytes.size());
    for (std::uint32_t rest = 0; rest < 1u << free_bits; ++rest) {
      begins_one[prefix << free_bits | rest] = true;
    }
  }
  for (std::uint32_t value = 0; value < 1u << 24; ++value) {
    // The highest byte comes first, in the same order as the prefix above, so the value is also
    // the index into begins_one.
    const std::string bytes{static_cast<char>(value >> 16), static_cast<char>(value >> 8),
                            static_cast<char>(value)};
    const corvalin::Utf8Character character = utf8_character(bytes, 0);
    // A four-byte lead cannot finish within three bytes.
    ASSERT_EQ(character.length != 0, static_cast<bool>(begins_one[value])) << value;
    if (character.length != 0) {
      // Encoding the result again must give the bytes read, which checks code and length together.
      ASSERT_EQ(encoded(character.code), bytes.substr(0, character.length)) << value;
    }
  }
  // Brings in the four-byte encodings, which the loop over three-byte texts can only see as
  // failures.
  for (char32_t code = 0; code <= 0x10FFFF; ++code) {
    if (surrogate(code)) continue;
    const std::string bytes = encoded(code);
    const corvalin::Utf8Character character = utf8_character(bytes, 0);
    ASSERT_EQ(character.length, bytes.size()) << static_cast<std::uint32_t>(code);
    ASSERT_EQ(static_cast<std::uint32_t>(character.code), static_cast<std::uint32_t>(code));
  }
}

}  // namespace
