/*
 * Checks how bytes of any kind become the characters of a JSON string. form_of decides whether the
 * bytes are valid UTF-8 text or must go byte by byte as Latin-1, and append_chars then writes them
 * in that form. Object builds on this and lists the fields that went as Latin-1, so that a reader
 * can restore their bytes. write_chars must give a sink the same characters that append_chars puts
 * in a string.
 */
#include "core/json_writer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using namespace std::string_literals;
using corvalin::json::Form;

TEST(JsonWriter, TextStaysTextAndOtherBytesGoOneByOne) {
  struct Row {
    const char* name;
    std::string bytes;
    // One invalid sequence makes the whole value latin1: "\xE2\x80" becomes U+00E2 and an escaped
    // U+0080.
    Form form;
    std::string written;
  } rows[] = {
      {"ASCII", "ref=3", Form::text, "ref=3"},
      {"UTF-8 name", "caf\xC3\xA9.mkv", Form::text, "caf\xC3\xA9.mkv"},
      {"four-byte character", "\xF0\x9F\x8E\xAC", Form::text, "\xF0\x9F\x8E\xAC"},
      {"line and paragraph separators",
       "a\xE2\x80\xA8"
       "b\xE2\x80\xA9",
       Form::text, "a\\u2028b\\u2029"},
      {"next line U+0085 in text", "a\xC2\x85", Form::text, "a\\u0085"},
      {"quote, backslash and controls", "\"\\\b\f\n\r\t\x01\x7F", Form::text,
       "\\\"\\\\\\b\\f\\n\\r\\t\\u0001\\u007f"},
      {"byte 0", "a\0b"s, Form::text, "a\\u0000b"},
      {"Latin-1 byte", "caf\xE9", Form::latin1, "caf\xC3\xA9"},
      {"lone 0x85 is a control", "\x85", Form::latin1, "\\u0085"},
      {"encoded surrogate is no text", "\xED\xA0\x80", Form::latin1, "\xC3\xAD\xC2\xA0\\u0080"},
      {"overlong slash is no text", "\xC0\xAF", Form::latin1, "\xC3\x80\xC2\xAF"},
      {"cut sequence is no text", "\xE2\x80", Form::latin1, "\xC3\xA2\\u0080"},
      {"above U+10FFFF is no text", "\xF4\x90\x80\x80", Form::latin1,
       "\xC3\xB4\\u0090\\u0080\\u0080"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(corvalin::json::form_of(row.bytes), row.form);
    std::string out;
    corvalin::json::append_chars(out, row.bytes, row.form);
    EXPECT_EQ(out, row.written);
  }
}

TEST(JsonWriter, AnObjectNamesItsLatin1FieldsLast) {
  std::string out;
  corvalin::json::Object object(out);
  object.string("path", "caf\xC3\xA9");
  object.string("raw", "\xE9");
  object.string_or_null("none", std::nullopt);
  // One element that is not UTF-8 puts the whole list's name into latin1_fields.
  const std::string list[] = {"a", "\xFF"};
  object.strings("items", list);
  // key writes only the name and its punctuation; the caller appends the value to the same string.
  object.key("count");
  out += "2";
  object.close();
  EXPECT_EQ(out,
            "{\"path\":\"caf\xC3\xA9\",\"raw\":\"\xC3\xA9\",\"none\":null,"
            "\"items\":[\"a\",\"\xC3\xBF\"],\"count\":2,\"latin1_fields\":[\"raw\",\"items\"]}");

  // Without a Latin-1 field the closing list is left out altogether.
  std::string plain;
  corvalin::json::Object text_only(plain);
  text_only.string("path", "a");
  text_only.close();
  EXPECT_EQ(plain, "{\"path\":\"a\"}");
}

// Pieces of a long text end between characters, so none is cut in two and
// an escaped character stays escaped across a piece's end.
TEST(JsonWriter, PiecesOfALongTextKeepEachCharacterWhole) {
  // The three bytes of U+2028 take offsets 65535 to 65537, across the 64 KiB mark.
  std::string bytes(65535, 'a');
  bytes += "\xE2\x80\xA8";
  bytes += std::string(70000, 'b') + "\xC3\xA9";
  corvalin::StringSink sink;
  corvalin::json::write_chars(sink, bytes, Form::text);
  std::string whole;
  corvalin::json::append_chars(whole, bytes, Form::text);
  EXPECT_EQ(sink.text, whole);
  EXPECT_EQ(whole.find("\xE2\x80\xA8"), std::string::npos);
}

}  // namespace
