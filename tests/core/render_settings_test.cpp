// What render_settings writes, held to the core's own functions over the whole
// list of entries and to nlohmann::json, across many batches of entries.
#include "core/render_settings.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

#include "core/exports.hpp"
#include "core/line_escape.hpp"
#include "core/pane_entries.hpp"
#include "core/parse.hpp"

#include "tests/json_bytes.hpp"

using namespace std::string_literals;
using corvalin::Format;

namespace {

// The whole output built at once, as the program printed it before it streamed.
std::string built_whole(Format format, bool sorted, const std::string& source,
                        const std::string& text) {
  const corvalin::ParsedSettings parsed = corvalin::parse(text);
  const auto entries = corvalin::pane_entries(parsed.items, sorted);
  switch (format) {
    case Format::lines:
      return corvalin::entries_as_lines(entries);
    case Format::display:
      return parsed.display;
    case Format::text:
      return corvalin::items_as_text(entries);
    case Format::excel:
      return corvalin::items_as_excel(entries);
    case Format::param:
      return corvalin::items_as_param(entries);
    case Format::csv:  // a sheet's format only
      return {};
    case Format::json:
      break;
  }
  // JSON: the fields' bytes, each behind a byte 0, which neither a display
  // text nor an entry holds.
  std::string fields = source + '\0' + parsed.display + '\0';
  for (std::string_view entry : entries) fields += std::string(entry) + '\0';
  return fields;
}

// What a JSON output of one line says, read back to bytes in built_whole's form.
std::string read_back(const std::string& output) {
  EXPECT_EQ(output.find('\n'), output.size() - 1);
  const auto object = nlohmann::json::parse(output);
  std::string fields = corvalin_test::field_bytes(object, "source") + '\0' +
                       corvalin_test::field_bytes(object, "display") + '\0';
  for (const std::string& item : corvalin_test::field_byte_list(object, "items")) {
    fields += item + '\0';
  }
  return fields;
}

std::string many_entries(std::size_t count) {
  std::string text = "x264 - options: ";
  for (std::size_t i = 0; i < count; ++i) {
    text += i % 3 == 0 ? 'B' : 'a';
    text += std::to_string((count - i) % 500);
    text += "=\x01\"\\\xe9 ";
  }
  return text;
}

}  // namespace

TEST(RenderSettings, EveryFormatGivesTheBytesOfTheWholeList) {
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"no marker", "start=1 a=1 b=2"},
      // Well-formed UTF-8 whose parameter part starts inside a character.
      {"no marker, the 8 bytes cut a character", "abcdefg\xe6\x8d\x9a=1 b=2"},
      {"lone 0x80 ends the items, not the display", "x options: a=1 \x80 b=2\0 c"s},
      {"lone 0x80 first: no items", "x options: \x80 a=1"},
      {"byte 0 inside an item", "x options: a=1\0x b=2"s},
      {"marker at the very end", "x options: "},
      {"empty text", ""},
      {"control bytes, quotes and bytes from 0x80", "start=1 \x1f\x7f\"\\/\b\f\n\r\t \xff\x80"},
      {"entries over several batches", many_entries(10000)},
  };
  for (const auto& row : cases) {
    for (const Format format : {Format::lines, Format::display, Format::text, Format::excel,
                                Format::param, Format::json}) {
      for (const bool sorted : {false, true}) {
        SCOPED_TRACE(std::string(row.name) + ", format " +
                     std::to_string(static_cast<int>(format)) + (sorted ? ", sorted" : ""));
        corvalin::StringSink out;
        const corvalin::LoadedSettings settings(
            {corvalin::LoadedSource::Kind::file, "dir/\xe9\n.264", {}}, row.text, sorted);
        corvalin::render_settings(out, settings, format);
        EXPECT_EQ(format == Format::json ? read_back(out.text) : out.text,
                  built_whole(format, sorted, "dir/\xe9\n.264", row.text));
      }
    }
  }
}

TEST(RenderSettings, EachLineUnescapesToItsEntryAndTheCopyFormatsKeepTheBytes) {
  // Every byte inside a value, next to the bytes that could forge a line or
  // a cell; each as the one item of a settings text.
  for (int byte = 0; byte < 256; ++byte) {
    SCOPED_TRACE(byte);
    const std::string value = "a=1\r\nb=2\\n" + std::string(1, static_cast<char>(byte)) + "\td=4";
    const std::string text = "x options: k=" + value + " ";
    const corvalin::LoadedSettings settings({corvalin::LoadedSource::Kind::paste, "", {}}, text,
                                            false);
    const corvalin::ParsedSettings parsed = corvalin::parse(text);
    const auto entries = corvalin::pane_entries(parsed.items, false);

    corvalin::StringSink lines;
    corvalin::render_settings(lines, settings, Format::lines);
    ASSERT_EQ(std::count(lines.text.begin(), lines.text.end(), '\n'),
              static_cast<long>(entries.size()));
    std::size_t at = 0;
    for (std::string_view entry : entries) {
      const std::size_t end = lines.text.find('\n', at);
      if (entry.ends_with(' ')) entry.remove_suffix(1);
      EXPECT_EQ(corvalin::unescaped(lines.text.substr(at, end - at)), std::string(entry));
      at = end + 1;
    }
    // The window's copy formats: the entries' bytes as they are.
    for (const Format format : {Format::text, Format::excel, Format::param}) {
      corvalin::StringSink out;
      corvalin::render_settings(out, settings, format);
      EXPECT_EQ(out.text, built_whole(format, false, "", text));
    }
  }
}
