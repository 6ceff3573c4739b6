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

// Two tests append these suffixes to a stem. A new row therefore needs a fixture for each of the
// five stems in streams and one for x265-noinfo.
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

// The raw file gives the expected items for its stem, so the containers are checked against the
// encoder's own bytes. A new row needs its raw stream and one file for each of the eight suffixes
// in muxed.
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
    // These items come from a plain byte search in the raw stream. A fault in the locating reader
    // therefore cannot alter the expectation along with the result.
    const auto expected = items_written_into(fixtures + "/" + stream.raw);
    std::vector<std::pair<std::string, corvalin::Container>> files{
        {stream.raw, corvalin::Container::raw_stream}};
    // The stem and suffix join into a file name, such as x264-medium and -faststart.mp4. With the
    // raw stream in front, each stem is checked in nine files.
    for (const Muxed& m : muxed)
      files.emplace_back(stream.stem + std::string(m.suffix), m.container);
    for (const auto& [name, container] : files) {
      SCOPED_TRACE(name);
      const std::string path = fixtures + "/" + name;
      // The settings are read twice, by path through read_settings and by source through
      // locate_settings. Both ways have to end in the same items.
      EXPECT_EQ(corvalin::parse(corvalin::read_settings(path).text).items.strings(), expected);

      corvalin::FileSource file(path);
      const corvalin::LocatedSettings located = corvalin::locate_settings(file);
      ASSERT_TRUE(located.message);
      EXPECT_EQ(located.container, container);
      EXPECT_EQ(located.message->place.encoder, stream.encoder);
      EXPECT_EQ(corvalin::parse(located.message->text).items.strings(), expected);
      // The byte 0x80 closes the SEI message in the stream and must not be taken into the text.
      EXPECT_EQ(located.message->text.find('\x80'), std::string::npos);
      // The offset names the identifier; only MPEG-TS may cut it by a packet header.
      const std::string bytes = file_bytes(path);
      const std::string_view id = stream.encoder == corvalin::Encoder::x264
                                      ? corvalin::x264_message_id
                                      : corvalin::x265_message_id;
      // A single byte cannot be split by a packet header, so the first byte of the identifier can
      // be compared even in a transport stream. The other containers must hold all 16 bytes of it
      // in one piece.
      const std::size_t id_bytes =
          container == corvalin::Container::mpeg_ts || container == corvalin::Container::m2ts ? 1
                                                                                              : 16;
      EXPECT_EQ(bytes.substr(located.message->place.offset, id_bytes), id.substr(0, id_bytes));
      EXPECT_LE(located.bytes_read, bytes.size());
    }
  }
}

// The first four names are files that hold no message within the reader's reach. The loop adds the
// x265-noinfo file of each container, which makes twelve files.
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
  // The s suffix keeps the byte 0 at the end of the literal. That byte belongs to the message and
  // is expected back in the located text.
  const std::string x264_text = "x264 - core 1 - options: cabac=1 ref=3\0"s;
  // Bytes above 0x7f stand in the text on purpose: only 0x80 ends it, so 0xe9 and 0xff have to
  // come back unchanged.
  const std::string x265_text = "x265 (build 1) - options: ctu=64 \xe9\xff"s;
  // The size byte 0xff does not give the true length of this short payload. The text expected
  // below is bounded by the 0x80 behind it, not by the declared size.
  const std::string x264_message =
      "\x06\x05\xff"s + std::string(corvalin::x264_message_id) + x264_text + "\x80"s;
  const std::string x265_message =
      "\x4e\x01\x05\xff"s + std::string(corvalin::x265_message_id) + x265_text + "\x80"s;
  // Without the s suffix the literal would end at its first byte 0 and leave an empty start code.
  const std::string sc = "\0\0\0\1"s;
  // The HDR case puts 0x80 bytes into an earlier SEI, where they must not be taken for the end of
  // the message. The cut case keeps 30 bytes: 3 of header and 16 of identifier leave 11 of text,
  // "x264 - core", which is expected although no 0x80 follows.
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
  // Both streams hold both messages and differ only in their order. A reader that searched for one
  // encoder before the other would fail one of the two rows.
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
  // The low five bits of an H.264 NAL header are its type: 0x65 is type 5, an IDR slice. The
  // message behind it is complete, so only its place after the picture can keep it from being
  // found.
  const std::string behind = sc + "\x65\x88\x84" + sc + "\x06\x05\x10"s +
                             std::string(corvalin::x264_message_id) + "options: a=1\x80";
  const std::string stream = sc + "\x67\x64\x00"s + behind;
  corvalin::MemorySource source(stream);
  EXPECT_FALSE(corvalin::locate_settings(source).message);
}

TEST(LocateSettings, HostileInputFindsNothingAndStaysBounded) {
  const std::string noise = random_bytes();
  const std::string id = std::string(corvalin::x264_message_id);
  // The helper also accepts a message with empty text, which matters for the row whose identifier
  // is the last thing in the file. The start code in the third row sends the noise down the raw
  // stream's path.
  expect_nothing_and_bounded({
      {"empty file", ""},
      {"random bytes", noise},
      {"random bytes behind a start code", "\0\0\1\x67"s + noise},
      {"identifier without text in an unknown format", "junk" + id},
  });
}

TEST(LocateSettings, ReadsAFewMiBOfAnyFileHoweverLarge) {
  // The 4 GiB are computed on demand and never stored. A run of 0x11 holds no start code, so the
  // NAL unit opened by the first head has no end to find, and only the read budget can stop the
  // search.
  expect_a_few_mib_read({
      {"raw stream without a picture", "\0\0\0\1\x67"s, std::string(1, '\x11')},
      {"random-looking unknown format", "abc", "0123456789"},
  });
}

TEST(LocateSettings, EveryTruncationOfARawStreamGivesAPrefixOfItsText) {
  // The cuts are three bytes apart and begin with the empty file, so they also fall inside NAL
  // headers, the identifier and the text.
  expect_truncations_give_prefixes({"x264-medium.264"});
}

// kvazaar and uvg266 write their own UUID; x262 writes x264's, in MPEG-2 user
// data, which ends at the next start code rather than at a 0x80.
TEST(LocateSettings, FindsTheMessagesOfOtherEncodersInEveryContainer) {
  using corvalin::Container;
  using corvalin::Encoder;
  // The raw column names a file that holds the message text in one piece, which need not be a raw
  // stream: the two B-GOP rows take theirs from the Matroska file.
  const struct {
    const char* file;
    const char* raw;
    Container container;
    Encoder encoder;
  } cases[] = {
      {"kvazaar.265", "kvazaar.265", Container::raw_stream, Encoder::kvazaar},
      {"kvazaar.mp4", "kvazaar.265", Container::mp4, Encoder::kvazaar},
      {"kvazaar-faststart.mp4", "kvazaar.265", Container::mp4, Encoder::kvazaar},
      {"kvazaar.mkv", "kvazaar.265", Container::matroska, Encoder::kvazaar},
      {"kvazaar.ts", "kvazaar.265", Container::mpeg_ts, Encoder::kvazaar},
      {"kvazaar.avi", "kvazaar.265", Container::avi, Encoder::kvazaar},
      {"kvazaar B-GOP through mkvmerge", "kvazaar-bgop-mkvmerge.mkv", Container::matroska,
       Encoder::kvazaar},
      {"kvazaar-bgop.mp4", "kvazaar-bgop-mkvmerge.mkv", Container::mp4, Encoder::kvazaar},
      {"uvg266.266", "uvg266.266", Container::raw_stream, Encoder::uvg266},
      {"x262.m2v", "x262.m2v", Container::raw_stream, Encoder::x262},
      {"x262.mpg", "x262.m2v", Container::mpeg_ps, Encoder::x262},
      {"x262.ts", "x262.m2v", Container::mpeg_ts, Encoder::x262},
      {"x262.mp4", "x262.m2v", Container::mp4, Encoder::x262},
      {"x262.mkv", "x262.m2v", Container::matroska, Encoder::x262},
  };
  for (const auto& row : cases) {
    std::string file = row.file;
    // A name with a space in it is only a label for the trace. The file to open is then the one in
    // the raw column.
    if (file.find(' ') != std::string::npos) file = row.raw;
    SCOPED_TRACE(row.file);
    // What the encoder wrote: from "options: " to the byte 0 that ends it.
    const std::string raw = file_bytes(fixtures + "/" + row.raw);
    const std::size_t marker = raw.find("options: ");
    ASSERT_NE(marker, std::string::npos);
    // The added 1 takes the closing byte 0 along: a marker at 100 and a zero at 140 give 41 bytes.
    // With no zero behind the marker, npos + 1 wraps to 0, the count becomes huge and substr takes
    // the rest of the file.
    const std::string written = raw.substr(marker, raw.find('\0', marker) + 1 - marker);
    corvalin::FileSource source(fixtures + "/" + file);
    const corvalin::LocatedSettings located = corvalin::locate_settings(source);
    ASSERT_TRUE(located.message);
    EXPECT_EQ(located.container, row.container);
    EXPECT_EQ(located.message->place.encoder, row.encoder);
    const std::string& text = located.message->text;
    // The located text begins with the encoder's name, so both sides are compared from "options: "
    // on. If the text lacks it, substr throws and the test fails.
    EXPECT_EQ(text.substr(text.find("options: ")), written);
  }
}

TEST(LocateSettings, NamesTheEncoderByItsIdentifierAndText) {
  const std::string sc = "\0\0\1"s;
  const std::string kvazaar_id(corvalin::kvazaar_message_id);
  const std::string x264_id(corvalin::x264_message_id);
  // kvazaar and uvg266 share one identifier, and x264 and x262 share another, so the text has to
  // decide between them. The last row guards the exact item: mpeg2=10 begins with mpeg2=1 but must
  // not turn x264 into x262.
  const struct {
    const char* name;
    std::string stream;
    corvalin::Encoder encoder;
    std::string text;
  } cases[] = {
      {"kvazaar in HEVC",
       sc + "\x40\x01\x0c" + sc + "\x4e\x01\x05\x30" + kvazaar_id +
           "Kvazaar HEVC Encoder v. 2.3.2 - options: 64x64 qp=22\0\x80"s,
       corvalin::Encoder::kvazaar, "Kvazaar HEVC Encoder v. 2.3.2 - options: 64x64 qp=22\0"s},
      {"uvg266 in VVC",
       sc + "\x00\x79\x00"s + sc + "\x00\xb9\x05\x30"s + kvazaar_id +
           "uvg266 VVC Encoder v. 0.8.1 - options: 64x64\0\x80"s + sc + "\x00\x99\xff"s,
       corvalin::Encoder::uvg266, "uvg266 VVC Encoder v. 0.8.1 - options: 64x64\0"s},
      {"x262 user data up to the next start code",
       sc + "\xb3\x04\x00"s + sc + "\xb2" + x264_id +
           "x264 - core 142 - options: ref=1 mpeg2=1\0"s + sc + "\xb8\x00"s + sc + "\x00\x80\x80"s,
       corvalin::Encoder::x262, "x264 - core 142 - options: ref=1 mpeg2=1\0"s},
      {"x264 with mpeg2=0",
       sc + "\x67\x64" + sc + "\x06\x05\x30" + x264_id +
           "x264 - core 142 - options: mpeg2=0 mpeg2=10\0\x80"s,
       corvalin::Encoder::x264, "x264 - core 142 - options: mpeg2=0 mpeg2=10\0"s},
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

TEST(LocateSettings, StopsAtTheFirstPictureOfVvcAndMpeg2) {
  const std::string sc = "\0\0\1"s;
  const std::string kvazaar_sei =
      "\x00\xb9\x05\x10"s + std::string(corvalin::kvazaar_message_id) + "uvg266 options: a=1\x80";
  // MPEG-2 user data has no closing 0x80, so this message simply runs to the end of the stream.
  const std::string x262_data =
      "\xb2"s + std::string(corvalin::x264_message_id) + "x264 options: mpeg2=1\0"s;
  // In VVC the type is the upper five bits of the second header byte: 0x99 >> 3 = 19 is a picture
  // header and 0x41 >> 3 = 8 an IDR slice. In MPEG-2 the start code value 0x00 is a picture. A
  // complete message follows each of them and has to stay unfound.
  const struct {
    const char* name;
    std::string stream;
  } cases[] = {
      {"VVC picture header", sc + "\x00\x79\x00"s + sc + "\x00\x99\x10"s + sc + kvazaar_sei},
      {"VVC slice", sc + "\x00\x79\x00"s + sc + "\x00\x41\x10"s + sc + kvazaar_sei},
      {"MPEG-2 picture", sc + "\xb3\x04\x00"s + sc + "\x00\x00\x0f"s + sc + x262_data},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    corvalin::MemorySource source(row.stream);
    EXPECT_FALSE(corvalin::locate_settings(source).message);
  }
}

// A container whose index is of no use still holds the message in its
// sample data; the file's start is scanned for it, and the place says so.
TEST(LocateSettings, ScansTheStartOfADamagedContainer) {
  using corvalin::Container;
  // The file column of the last row is only a label. That row runs on the intact file, to show
  // that the scanned flag stays false when the index can be used.
  const struct {
    const char* file;
    const char* intact;  // the same file undamaged
    Container container;
    bool scanned;
  } cases[] = {
      {"x264-moov-missing.mp4", "x264-medium.mp4", Container::mp4, true},
      {"x264-moov-damaged.mp4", "x264-medium-faststart.mp4", Container::mp4, true},
      {"kvazaar-moov-damaged.mp4", "kvazaar-faststart.mp4", Container::mp4, true},
      {"x264-segment-damaged.mkv", "x264-medium-mkvmerge.mkv", Container::matroska, true},
      {"an intact file is not scanned", "x264-medium-faststart.mp4", Container::mp4, false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.file);
    const std::string file = row.scanned ? row.file : row.intact;
    corvalin::FileSource damaged(fixtures + "/" + file);
    const corvalin::LocatedSettings located = corvalin::locate_settings(damaged);
    ASSERT_TRUE(located.message);
    EXPECT_EQ(located.container, row.container);
    // The flag tells how the message was found. Without this check, a reader that scanned every
    // file would pass as well.
    EXPECT_EQ(located.message->place.scanned, row.scanned);
    corvalin::FileSource intact(fixtures + "/" + row.intact);
    // The scan has to give the very text that the undamaged file gives, with no bytes lost or
    // added at its ends.
    EXPECT_EQ(located.message->text, corvalin::locate_settings(intact).message->text);
  }
}
