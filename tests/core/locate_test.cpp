// The locating reader over every container, and in raw H.264/HEVC streams;
// each container's own cases are in locate_<container>_test.cpp.
#include "core/locate.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "locate_support.hpp"

using namespace std::string_literals;

namespace {

using namespace locate_test;

struct Muxed {
  const char* suffix;
  corvalin::Container container;
};

const Muxed muxed[] = {
    {".mp4", corvalin::Container::mp4},
    {"-faststart.mp4", corvalin::Container::mp4},
    {".mov", corvalin::Container::mp4},
    {".mkv", corvalin::Container::matroska},
    {"-mkvmerge.mkv", corvalin::Container::matroska},
    {".ts", corvalin::Container::mpeg_ts},
    {".m2ts", corvalin::Container::m2ts},
    {".avi", corvalin::Container::avi},
};

const struct {
  const char* stem;
  const char* raw;
  corvalin::Encoder encoder;
} streams[] = {
    {"x264-medium", "x264-medium.264", corvalin::Encoder::x264},
    {"x264-10bit", "x264-10bit.264", corvalin::Encoder::x264},
    {"x265-default", "x265-default.265", corvalin::Encoder::x265},
    {"x265-10bit", "x265-10bit.265", corvalin::Encoder::x265},
    {"x265-hdr10", "x265-hdr10.265", corvalin::Encoder::x265},
};

}  // namespace

TEST(LocateSettings, EveryContainerGivesTheItemsOfItsRawStream) {
  for (const auto& stream : streams) {
    const auto expected = items_written_into(fixtures + "/" + stream.raw);
    std::vector<std::pair<std::string, corvalin::Container>> files{
        {stream.raw, corvalin::Container::raw_stream}};
    for (const Muxed& m : muxed)
      files.emplace_back(stream.stem + std::string(m.suffix), m.container);
    for (const auto& [name, container] : files) {
      SCOPED_TRACE(name);
      const std::string path = fixtures + "/" + name;
      EXPECT_EQ(corvalin::parse(corvalin::read_settings(path).text).items.strings(), expected);

      corvalin::FileSource file(path);
      const corvalin::LocatedSettings located = corvalin::locate_settings(file);
      ASSERT_TRUE(located.message);
      EXPECT_EQ(located.container, container);
      EXPECT_EQ(located.message->place.encoder, stream.encoder);
      EXPECT_EQ(corvalin::parse(located.message->text).items.strings(), expected);
      EXPECT_EQ(located.message->text.find('\x80'), std::string::npos);
      // The offset names the identifier; only MPEG-TS may cut it by a packet header.
      const std::string bytes = file_bytes(path);
      const std::string_view id = stream.encoder == corvalin::Encoder::x264
                                      ? corvalin::x264_message_id
                                      : corvalin::x265_message_id;
      const std::size_t id_bytes =
          container == corvalin::Container::mpeg_ts || container == corvalin::Container::m2ts ? 1
                                                                                              : 16;
      EXPECT_EQ(bytes.substr(located.message->place.offset, id_bytes), id.substr(0, id_bytes));
      EXPECT_LE(located.bytes_read, bytes.size());
    }
  }
}

TEST(LocateSettings, AStreamWithoutMessageFindsNothingInAnyContainer) {
  std::vector<std::string> names{"x265-noinfo.265", "x264-cut.264", "x264-hls-later.ts",
                                 "x264-dash-init.mp4"};
  for (const Muxed& m : muxed) names.push_back("x265-noinfo"s + m.suffix);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    corvalin::FileSource file(fixtures + "/" + name);
    EXPECT_FALSE(corvalin::locate_settings(file).message);
  }
}

TEST(LocateSettings, FindsTheMessageBehindOtherNalUnitsAndSei) {
  const std::string x264_text = "x264 - core 1 - options: cabac=1 ref=3\0"s;
  const std::string x265_text = "x265 (build 1) - options: ctu=64 \xe9\xff"s;
  const std::string x264_message =
      "\x06\x05\xff"s + std::string(corvalin::x264_message_id) + x264_text + "\x80"s;
  const std::string x265_message =
      "\x4e\x01\x05\xff"s + std::string(corvalin::x265_message_id) + x265_text + "\x80"s;
  const std::string sc = "\0\0\0\1"s;
  const struct {
    const char* name;
    std::string stream;
    std::string text;
  } cases[] = {
      {"x264 after parameter sets",
       sc + "\x67\x64\x00"s + sc + "\x68\xeb" + sc + x264_message + sc + "\x65\x88", x264_text},
      {"x264 after other SEI",
       sc + "\x09\xf0" + sc + "\x06\x01\x01\x80" + sc + x264_message + sc + "\x65", x264_text},
      {"x265 after HDR SEI with 0x80",
       sc + "\x40\x01\x0c" + sc + "\x4e\x01\x89\x02\x80\x80" + sc + x265_message + sc + "\x26\x01",
       x265_text},
      {"x265 after access unit delimiter", sc + "\x46\x01\x10" + sc + x265_message, x265_text},
      {"three-byte start codes", "\0\0\1\x67\x64"s + "\0\0\1"s + x264_message, x264_text},
      {"text cut by the end of the file", sc + x264_message.substr(0, 30),
       x264_message.substr(19, 11)},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    corvalin::MemorySource source(row.stream);
    const corvalin::LocatedSettings located = corvalin::locate_settings(source);
    ASSERT_TRUE(located.message);
    EXPECT_EQ(located.container, corvalin::Container::raw_stream);
    EXPECT_EQ(located.message->text, row.text);
  }
}

TEST(LocateSettings, TakesTheFirstOfAnX264AndAnX265Message) {
  const std::string sc = "\0\0\0\1"s;
  const std::string x264_message =
      "\x06\x05\x20"s + std::string(corvalin::x264_message_id) + "x264 options: a=1\x80";
  const std::string x265_message =
      "\x4e\x01\x05\x20"s + std::string(corvalin::x265_message_id) + "x265 options: b=2\x80";
  const struct {
    const char* name;
    std::string stream;
    corvalin::Encoder encoder;
    std::string text;
  } cases[] = {
      {"x264 message in front", sc + "\x67\x64" + sc + x264_message + sc + x265_message,
       corvalin::Encoder::x264, "x264 options: a=1"},
      {"x265 message in front", sc + "\x67\x64" + sc + x265_message + sc + x264_message,
       corvalin::Encoder::x265, "x265 options: b=2"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    corvalin::MemorySource source(row.stream);
    const corvalin::LocatedSettings located = corvalin::locate_settings(source);
    ASSERT_TRUE(located.message);
    EXPECT_EQ(located.message->place.encoder, row.encoder);
    EXPECT_EQ(located.message->text, row.text);
  }
}

TEST(LocateSettings, StopsAtTheFirstPicture) {
  const std::string sc = "\0\0\0\1"s;
  const std::string behind = sc + "\x65\x88\x84" + sc + "\x06\x05\x10"s +
                             std::string(corvalin::x264_message_id) + "options: a=1\x80";
  const std::string stream = sc + "\x67\x64\x00"s + behind;
  corvalin::MemorySource source(stream);
  EXPECT_FALSE(corvalin::locate_settings(source).message);
}

TEST(LocateSettings, HostileInputFindsNothingAndStaysBounded) {
  const std::string noise = random_bytes();
  const std::string id = std::string(corvalin::x264_message_id);
  expect_nothing_and_bounded({
      {"empty file", ""},
      {"random bytes", noise},
      {"random bytes behind a start code", "\0\0\1\x67"s + noise},
      {"identifier without text in an unknown format", "junk" + id},
  });
}

TEST(LocateSettings, ReadsAFewMiBOfAnyFileHoweverLarge) {
  expect_a_few_mib_read({
      {"raw stream without a picture", "\0\0\0\1\x67"s, std::string(1, '\x11')},
      {"random-looking unknown format", "abc", "0123456789"},
  });
}

TEST(LocateSettings, EveryTruncationOfARawStreamGivesAPrefixOfItsText) {
  expect_truncations_give_prefixes({"x264-medium.264"});
}
