/*
 * Checks how read_settings picks the settings text of a video and what it reports about the
 * choice, over fixture files, a kernel file and bytes held in memory. An encoder's message found
 * in the stream comes first, then text with the options marker at the fixed offset; failing both,
 * the text at that offset is still returned, but has_settings() is false. readf, which knows the
 * fixed offset alone, serves as the reference for texts and error codes. The later tests take the
 * resulting SettingsSource further, into its one-line description and the notices about a text cut
 * at the size limit.
 */
#include "core/settings_source.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "core/io_error.hpp"
#include "core/load_status.hpp"
#include "core/parse.hpp"

using namespace std::string_literals;
using corvalin::SettingsSource;

namespace {
// CORVALIN_FIXTURES is a macro the build must define as the folder of sample files; the paths
// below append "/" themselves.
const std::string fixtures = CORVALIN_FIXTURES;
}

TEST(ReadSettings, TheMessageWinsOverTheFixedPlace) {
  // Where the fixed place holds the marker too, its items are the message's
  // in a raw stream and in sample data that stands first, and cut by packet
  // headers in an MPEG-TS whose first packet is video.
  const struct {
    const char* name;
    const char* file;
    // True when the text at the fixed offset parses to the same items as the message does. The
    // false rows are the ones that show a wrong choice, because there the two texts give different
    // items.
    bool fixed_place_agrees;
  } cases[] = {
      {"raw x264 stream", "x264-medium.264", true},
      {"raw x265 stream", "x265-default.265", true},
      {"mp4 with its sample data first", "x264-medium.mp4", true},
      {"ts whose tables come behind the video", "x264-video-first.ts", false},
      {"ts of the video PID alone", "x264-video-pid.ts", false},
      {"x265 ts whose tables come behind the video", "x265-video-first.ts", false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const std::string path = fixtures + "/" + row.file;
    const corvalin::FileSettings settings = corvalin::read_settings(path);
    EXPECT_EQ(settings.source.place(), SettingsSource::Place::located);
    EXPECT_TRUE(settings.has_settings());
    const std::string fixed = corvalin::readf(path);
    // The fixed place must hold the marker as well, or the row would not show that the message is
    // preferred over it.
    ASSERT_NE(fixed.find(corvalin::options_marker), std::string::npos);
    // Parsed items are compared instead of raw texts, so bytes that do not end up in an item
    // cannot decide the result. The comparison is itself checked against the row, which means the
    // false rows fail if the texts ever come to agree.
    EXPECT_EQ(
        corvalin::parse(settings.text).items.strings() == corvalin::parse(fixed).items.strings(),
        row.fixed_place_agrees);
  }
}

TEST(ReadSettings, AFileWithoutSettingsKeepsReadfsTextAndSaysSo) {
  for (const char* name : {"x265-noinfo.265", "x265-noinfo.mkv", "x265-noinfo.ts", "x264-cut.264",
                           "x264-hls-later.ts", "x264-dash-init.mp4"}) {
    SCOPED_TRACE(name);
    const std::string path = fixtures + "/" + name;
    const corvalin::FileSettings settings = corvalin::read_settings(path);
    EXPECT_EQ(settings.text, corvalin::readf(path));
    // The text may well be non-empty here. Callers have to ask place() or has_settings(), since
    // the text alone does not tell settings from other bytes at the offset.
    EXPECT_EQ(settings.source.place(), SettingsSource::Place::not_found);
    EXPECT_FALSE(settings.has_settings());
  }
}

TEST(ReadSettings, AFileThatClaimsSizeZeroIsReadForItsBytes) {
  // Kernel files report size 0 and hold text all the same.
  const std::string path = "/proc/version";
  struct stat info {};
  // The test means something only for a file that exists and reports size 0; elsewhere it is
  // skipped, not failed.
  if (::stat(path.c_str(), &info) != 0 || info.st_size != 0) GTEST_SKIP() << "no " << path;
  std::ifstream in(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // With fewer bytes than the offset, substr below would throw; with exactly as many it would give
  // an empty text and fail the check that the text is not empty.
  if (bytes.size() <= corvalin::settings_offset) GTEST_SKIP() << path << " is too short";
  const corvalin::FileSettings settings = corvalin::read_settings(path);
  // The expected text goes through settings_in_block too, so this checks that the bytes were read
  // despite the size of 0, not where a text ends.
  EXPECT_EQ(settings.text, corvalin::settings_in_block(bytes.substr(corvalin::settings_offset)));
  EXPECT_FALSE(settings.text.empty());
  EXPECT_FALSE(settings.has_settings());
}

TEST(ReadSettings, InMemoryBytesFollowTheSameRules) {
  // Six bytes stand in front of the identifier, so a message at the very start has its identifier
  // at offset 6. Behind 107 filler bytes and the 13 bytes of "options: b=2" with its 0x80, the
  // offset is 107 + 13 + 6 = 126. The s suffix keeps the zero bytes in the literals.
  const std::string message =
      "\0\0\1\x06\x05\x20"s + std::string(corvalin::x264_message_id) + "x264 - options: a=1\0\x80"s;
  const struct {
    const char* name;
    std::string bytes;
    // The text runs up to the 0x80, which is left out, or to the end of the bytes. A zero byte
    // does not end it: it stays in the text, as do 0xFE and 0xFF.
    std::string text;
    SettingsSource::Place place;
    std::uint64_t message_at;  // the identifier's offset, for Place::located
  } cases[] = {
      {"empty", "", "", SettingsSource::Place::not_found, 0},
      {"message wins over a marker at the fixed place",
       std::string(107, '\1') + "options: b=2\x80" + message, "x264 - options: a=1\0"s,
       SettingsSource::Place::located, 107 + 13 + 6},
      {"marker at the fixed place without message", std::string(107, '\1') + "options: b=\xff\x80",
       "options: b=\xff", SettingsSource::Place::fixed_place, 0},
      {"text without 0x80 up to the end", std::string(107, '\1') + "\xfe\0xy"s, "\xfe\0xy"s,
       SettingsSource::Place::not_found, 0},
      {"message behind a short fixed-place text", message, "x264 - options: a=1\0"s,
       SettingsSource::Place::located, 6},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    corvalin::MemorySource source(row.bytes);
    const corvalin::FileSettings settings = corvalin::read_settings(source);
    EXPECT_EQ(settings.text, row.text);
    EXPECT_EQ(settings.source.place(), row.place);
    // Both located and fixed_place count as having settings; only not_found does not, even where
    // the text is not empty.
    EXPECT_EQ(settings.has_settings(), row.place != SettingsSource::Place::not_found);
    // The message is present for located alone. A fixed-place text leaves it empty, so code that
    // reads the message must test for it first, as the next line does.
    ASSERT_EQ(settings.source.message.has_value(), row.place == SettingsSource::Place::located);
    if (settings.source.message) {
      EXPECT_EQ(settings.source.message->encoder, corvalin::Encoder::x264);
      EXPECT_EQ(settings.source.message->offset, row.message_at);
    }
  }
}

// The three paths are a missing file, a file in a missing folder and the fixture folder itself,
// which exists but is no file.
TEST(ReadSettings, FailsAsReadfFails) {
  for (const std::string& path :
       {fixtures + "/missing.264", fixtures + "/no/such/folder.264", fixtures}) {
    SCOPED_TRACE(path);
    // Stays 0 unless readf throws. The code is taken from readf instead of being written out, so
    // the test holds whatever error number the system gives for each path.
    int readf_code = 0;
    try {
      (void)corvalin::readf(path);
    } catch (const corvalin::IoError& error) {
      readf_code = error.code();
    }
    ASSERT_NE(readf_code, 0);
    try {
      (void)corvalin::read_settings(path);
      // Reached only when nothing was thrown. An exception of another type passes the handler and
      // fails the test through GoogleTest.
      ADD_FAILURE() << "no IoError";
    } catch (const corvalin::IoError& error) {
      EXPECT_EQ(error.code(), readf_code);
    }
  }
}

// A message wins over the flag for the fixed place, which is described only when there is no
// message. A tag name replaces the words "settings message" and the encoder's name, which is why
// the aomenc row does not mention aomenc and the audio row can do without an encoder. The last two
// flags of MessagePlace add "of the audio track" and the ending about scanning. With neither
// message nor flag the line is "none", whatever the remaining strings hold.
TEST(DescribeSource, SaysWhereTheTextCameFrom) {
  const struct {
    const char* name;
    SettingsSource source;
    const char* line;
  } cases[] = {
      {"fixed place",
       {corvalin::Container::unknown, std::nullopt, true, {}, {}},
       "fixed place, byte 107"},
      {"located",
       {corvalin::Container::m2ts,
        corvalin::MessagePlace{corvalin::Encoder::x265, 713, {}, false, false},
        false,
        {},
        {}},
       "x265 settings message in M2TS at byte 713"},
      {"located where the fixed place holds the marker too",
       {corvalin::Container::raw_stream,
        corvalin::MessagePlace{corvalin::Encoder::x264, 0, {}, false, false},
        true,
        {},
        {}},
       "x264 settings message in raw stream at byte 0"},
      {"a tag",
       {corvalin::Container::webm,
        corvalin::MessagePlace{corvalin::Encoder::aomenc, 289, "ENCODER_SETTINGS", false, false},
        false,
        {},
        {}},
       "ENCODER_SETTINGS tag in WebM at byte 289"},
      {"an audio track's tag",
       {corvalin::Container::matroska,
        corvalin::MessagePlace{std::nullopt, 2355, "ENCODER_OPTIONS", true, false},
        false,
        {},
        {}},
       "ENCODER_OPTIONS tag of the audio track in Matroska at byte 2355"},
      {"found by scanning",
       {corvalin::Container::mp4,
        corvalin::MessagePlace{corvalin::Encoder::kvazaar, 48, {}, false, true},
        false,
        {},
        {}},
       "kvazaar settings message in MP4/MOV at byte 48, found by scanning a damaged container"},
      {"not found",
       {corvalin::Container::matroska, std::nullopt, false, "Lavc59.37.100", "AV1"},
       "none"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(corvalin::describe_source(row.source), row.line);
  }
}

// The count is the text's full length less the limit, without the byte or start code that ends it:
// limit + 1200 bytes of options give 1200, and exactly limit bytes give 0. Text at the fixed place
// counts only if it holds the marker, so the last row gives 0 although it is 9 bytes too long.
TEST(ReadSettings, SaysHowManyBytesALongTextLeavesOut) {
  constexpr std::size_t limit = corvalin::settings_text_limit;
  // Options without 0x80 or a start code, as long as asked.
  const auto options = [](std::size_t size) {
    std::string text = "x264 - options:";
    while (text.size() < size) text += " ref=3";
    // The loop stops at or up to five bytes past the size, so this only trims and the fill
    // character is not used. The last entry may be cut in the middle.
    text.resize(size, '4');
    return text;
  };
  // Adds no end of its own: each row appends 0x80, a start code or nothing, to try the three ways
  // a message can stop.
  const auto message = [](const std::string& text) {
    return "\0\0\0\1\x06\x05\xff"s + std::string(corvalin::x264_message_id) + text;
  };
  const struct {
    const char* name;
    std::string bytes;
    std::uint64_t cut_bytes;
  } cases[] = {
      {"message a byte short of the limit", message(options(limit - 1) + "\x80"), 0},
      {"message as long as the limit", message(options(limit) + "\x80"), 0},
      {"message a byte longer", message(options(limit + 1) + "\x80"), 1},
      {"message 1200 bytes longer", message(options(limit + 1200) + "\x80"), 1200},
      {"message ended by the next start code", message(options(limit + 7) + "\0\0\1\x65"s), 7},
      {"message cut by the end of the file", message(options(limit + 500)), 500},
      {"fixed place 300 bytes longer", std::string(107, '\1') + options(limit + 300) + "\x80", 300},
      {"fixed place up to the end of the file", std::string(107, '\1') + options(limit + 9), 9},
      {"long fixed-place text without the marker",
       std::string(107, '\1') + std::string(limit + 9, 'x'), 0},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    corvalin::MemorySource source(row.bytes);
    const corvalin::FileSettings settings = corvalin::read_settings(source);
    EXPECT_EQ(settings.source.cut_bytes, row.cut_bytes);
    // The length is checked for cut texts alone, since the other rows may be shorter than the
    // limit.
    if (row.cut_bytes > 0) {
      EXPECT_EQ(settings.text.size(), limit);
    }
  }
}

TEST(ReadSettings, ACutTextIsSaidOnTheCommandLineAndInTheStatusLine) {
  // A new SettingsSource has no cut bytes, and the status then comes back unchanged.
  SettingsSource source;
  EXPECT_EQ(corvalin::with_cut_status("x264 preset medium, 0 changed", "a.264", source),
            "x264 preset medium, 0 changed");
  source.cut_bytes = 1200;
  // The limit is written out as 65536 here, unlike in the test above, which uses the constant.
  // This form names no file, while the status line below does.
  EXPECT_EQ(corvalin::settings_cut_message(1200),
            "settings text cut at 65536 bytes (1200 bytes not shown)");
  EXPECT_EQ(corvalin::with_cut_status("x264 preset medium, 0 changed", "a.264", source),
            "x264 preset medium, 0 changed - settings text of a.264 cut at 65536 bytes (1200 bytes "
            "not shown)");
}
