/*
 * Checks how raw bytes become text on screen and come back unchanged. to_display gives plain text,
 * while to_document gives the form an edit control holds, with paragraph separators, non-breaking
 * hyphens and soft breaks; from_document reverses that form. Since different bytes can show as the
 * same character, edited_bytes also needs the held bytes and the earlier document.
 * document_position and byte_offset translate between the two ways of counting.
 */
#include "platform/qt/display_text.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;
using platform::qt::byte_offset;
using platform::qt::document_position;
using platform::qt::edited_bytes;
using platform::qt::from_document;
using platform::qt::to_display;
using platform::qt::to_document;

namespace {

// The length comes from the view and not from a terminator, so units of value 0 in the expected
// text are kept.
QString chars(std::u16string_view units) {
  return QString(reinterpret_cast<const QChar*>(units.data()),
                 static_cast<qsizetype>(units.size()));
}

}  // namespace

// A complete, valid sequence becomes one character, and a byte outside such a sequence becomes the
// character of its own value. "\xE2\x82x" lacks its third byte and so shows three characters,
// U+00E2, U+0082 and x. Overlong forms, surrogates and values beyond U+10FFFF count as invalid in
// the same way.
TEST(DisplayText, ValidUtf8AsCharactersEveryOtherByteAsLatin1) {
  const struct {
    const char* name;
    std::string bytes;
    std::u16string shown;
  } cases[] = {
      {"ascii with byte 0", "a\0b"s, u"a\u0000b"s},
      {"two-byte sequence", "caf\xC3\xA9", u"caf\u00E9"},
      {"lone latin-1 byte", "caf\xE9", u"caf\u00E9"},
      {"three-byte sequences", "\xE6\x97\xA5\xE6\x9C\xAC \xE2\x82\xAC", u"\u65E5\u672C \u20AC"},
      {"four-byte sequence", "\xF0\x9F\x98\x80", u"\U0001F600"},
      {"stray continuation bytes", "\x80\xBF", u"\u0080\u00BF"},
      {"truncated sequence", "\xE2\x82x", u"\u00E2\u0082x"},
      {"sequence cut by the end", "a\xC3", u"a\u00C3"},
      {"overlong slash", "\xC0\xAF", u"\u00C0\u00AF"},
      {"overlong three-byte", "\xE0\x80\xAF", u"\u00E0\u0080\u00AF"},
      {"surrogate", "\xED\xA0\x80", u"\u00ED\u00A0\u0080"},
      {"lone low surrogate", "\xED\xBF\xBF", u"\u00ED\u00BF\u00BF"},
      {"last before the surrogates", "\xED\x9F\xBF", u"\uD7FF"},
      {"overlong four-byte", "\xF0\x8F\xBF\xBF", u"\u00F0\u008F\u00BF\u00BF"},
      {"highest code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
      {"byte 0 inside a sequence", "\xC3\0\xA9"s, u"\u00C3\u0000\u00A9"s},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\u00F4\u0090\u0080\u0080"},
      {"bytes never in UTF-8", "\xF5\xFE\xFF", u"\u00F5\u00FE\u00FF"},
      // The bytes that a UTF-8 text shown as Latin-1 would have: they are
      // valid UTF-8 themselves and show as the two characters they encode.
      {"latin-1 form of a sequence", "\xC3\x83\xC2\xA9", u"\u00C3\u00A9"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(to_display(row.bytes), chars(row.shown));
  }
}

// Holds for UTF-8 only: the lone byte 0xE9 and the pair 0xC3 0xA9 both show as U+00E9, and
// from_document sees just the character, so it cannot return both.
TEST(DisplayText, DocumentComesBackToItsBytesWhereTheyAreUtf8) {
  std::string every_ascii_byte;
  for (int b = 1; b < 0x80; ++b) every_ascii_byte.push_back(static_cast<char>(b));
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"every ascii byte", every_ascii_byte},
      {"utf-8 of every length", "\x7F \xC2\x80 \xE2\x82\xAC \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF"},
      {"latin-1 form of a sequence", "\xC3\x83\xC2\xA9"},
      {"hyphens", "no-allow-non-conformance --x"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(from_document(to_document(row.bytes)), row.bytes);
  }
}

// Only the pair CR LF turns into a separator, and other CR and LF bytes stay characters. In
// "a\r\r\nb" the first CR is kept and the second joins the LF, which gives one separator.
TEST(DisplayText, DocumentBreaksLinesOnlyAtCrLfAndNeverAtAHyphen) {
  const struct {
    const char* name;
    std::string bytes;
    int separators;
  } cases[] = {
      {"cr lf", "a\r\nb", 1}, {"lone lf", "a\nb", 0},      {"lone cr", "a\rb", 0},
      {"lf cr", "a\n\rb", 0}, {"cr cr lf", "a\r\r\nb", 1}, {"trailing cr lf", "a\r\n", 1},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const QString document = to_document(row.bytes);
    EXPECT_EQ(document.count(QChar::ParagraphSeparator), row.separators);
    EXPECT_EQ(from_document(document), row.bytes);
  }
  // The document form swaps '-' for U+2011, at which a line does not wrap; the plain display form
  // keeps the hyphen.
  EXPECT_EQ(to_document("no-psnr"), chars(u"no\u2011psnr"));
  EXPECT_EQ(to_display("no-psnr"), QStringLiteral("no-psnr"));
}

TEST(DisplayText, OffsetsCountTheBytesOfEachCharacter) {
  // ab | CR LF | é as UTF-8 | é as one byte | U+1F600 (two units) | z
  const std::string bytes = "ab\r\n\xC3\xA9\xE9\xF0\x9F\x98\x80z";
  // A byte inside a character maps to that character's start: byte 9 lies in the sequence starting
  // at byte 7 and gives position 5. CR LF is two bytes but one position, U+1F600 four bytes but
  // two, so the 12 bytes end at position 8, where larger offsets stop too.
  const struct {
    const char* name;
    int bytes;
    int position;
  } cases[] = {
      {"start", 0, 0},
      {"before the break", 2, 2},
      {"between cr and lf", 3, 2},
      {"after the break", 4, 3},
      {"inside a two-byte character", 5, 3},
      {"after it", 6, 4},
      {"after the latin-1 byte", 7, 5},
      {"inside a four-byte character", 9, 5},
      {"after it, two units on", 11, 7},
      {"end", 12, 8},
      {"beyond the end", 50, 8},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(document_position(bytes, row.bytes), row.position);
  }
  EXPECT_EQ(byte_offset(bytes, 3), 4);
  EXPECT_EQ(byte_offset(bytes, 4), 6);
  EXPECT_EQ(byte_offset(bytes, 5), 7);
  // Position 6 lies behind the first of two units, and no byte offset matches it, so the
  // character's start at byte 7 is given.
  EXPECT_EQ(byte_offset(bytes, 6), 7);  // between the surrogates
  EXPECT_EQ(byte_offset(bytes, 7), 11);
  EXPECT_EQ(byte_offset(bytes, 8), 12);
  EXPECT_EQ(byte_offset(bytes, 99), 12);
}

// Bytes outside the changed stretch are taken from the held text, and only the changed characters
// are encoded as UTF-8. Typing U+20AC between 0xE9 and 0xFF adds E2 82 AC and leaves both
// neighbours as single bytes; encoding the whole text anew would turn 0xE9 into C3 A9.
TEST(DisplayText, EditsKeepTheBytesAroundThem) {
  const struct {
    const char* name;
    std::string held;
    QString current;
    std::string bytes;
  } cases[] = {
      {"unchanged latin-1 and utf-8 twins", "\xE9 \xC3\xA9", chars(u"\u00E9 \u00E9"),
       "\xE9 \xC3\xA9"},
      {"typed between raw bytes", "\xE9\xFF", chars(u"\u00E9\u20AC\u00FF"), "\xE9\xE2\x82\xAC\xFF"},
      {"typed at the start", "\x80x", chars(u"y\u0080x"), "y\x80x"},
      {"deleted in the middle", "\xE9-ab-\xFF", chars(u"\u00E9\u2011\u2011\u00FF"), "\xE9--\xFF"},
      {"line break typed", "a b", chars(u"a\u2029 b"), "a\r\n b"},
      {"everything replaced", "\xE9", chars(u"x"), "x"},
      {"emptied", "\xE9\xC3\xA9", QString(), ""},
      // The first unit of a pair stays, the second is replaced: the whole
      // character is written again from what is shown.
      {"half a surrogate pair replaced", "\xF0\x9F\x98\x80\xE9", chars(u"\U0001F601\u00E9"),
       "\xF0\x9F\x98\x81\xE9"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    // The second argument is the document before the edit, so the change is found by comparing it
    // with the current text.
    EXPECT_EQ(edited_bytes(row.held, to_document(row.held), row.current), row.bytes);
  }
}

TEST(DisplayText, LongLinesGetSoftBreaksWithoutBytes) {
  // "p=1 " repeated: the first space at or behind soft_break_block characters
  // is followed by a soft break.
  std::string bytes;
  while (bytes.size() + 4 < 3 * platform::qt::soft_break_block) bytes += "p=1 ";
  const QString document = to_document(bytes);
  const auto breaks = document.count(QChar(platform::qt::soft_break));
  ASSERT_EQ(breaks, 2);
  const int first = static_cast<int>(document.indexOf(QChar(platform::qt::soft_break)));
  // Spaces stand at indexes 3, 7, 11 and so on, so the break falls exactly here only while
  // soft_break_block is a multiple of 4.
  EXPECT_EQ(first, static_cast<int>(platform::qt::soft_break_block));
  EXPECT_EQ(document[first - 1], QLatin1Char(' '));
  EXPECT_EQ(from_document(document), bytes);
  // Offsets on both sides of the break; the break belongs to the space before it.
  EXPECT_EQ(document_position(bytes, first), first + 1);
  // The break takes a position but no byte, so behind the first one positions run one ahead of
  // byte offsets.
  EXPECT_EQ(byte_offset(bytes, first + 1), first);
  EXPECT_EQ(byte_offset(bytes, first), first - 1);
  // Edits far apart keep the break's nothing: no line break comes into the bytes.
  QString edited = document;
  // Changing a character near each end puts both soft breaks inside the changed stretch, where
  // they must not be written out as line breaks.
  edited[1] = QLatin1Char('q');
  edited[edited.size() - 2] = QLatin1Char('9');
  std::string expected = bytes;
  expected[1] = 'q';
  expected[expected.size() - 2] = '9';
  EXPECT_EQ(edited_bytes(bytes, document, edited), expected);
}
