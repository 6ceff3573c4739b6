/*
 * Checks that the settings message an encoder embeds in its video is found at the right place and
 * with the right text, in raw streams and in the containers that wrap them. Fixture tests take the
 * expected items from a plain byte search and compare them with what the container-aware reader
 * returns. Other tests build bytes in memory, or use sources that count reads or claim gigabytes.
 * The usual path is bytes into a ByteSource, then locate_settings, which returns a container, a
 * byte count and an optional message whose text parse turns into items.
 */
#include "core/locate.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "core/parse.hpp"
#include "core/readf.hpp"
#include "core/settings_source.hpp"

using namespace std::string_literals;

namespace {

// The build has to define this macro as a directory path. The tests add the slash themselves.
const std::string fixtures = CORVALIN_FIXTURES;

// Binary mode matters because the tests compare offsets into these bytes with offsets the reader
// reports; a line-end conversion would shift them. A file that cannot be opened gives an empty
// string.
std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the encoder wrote, found without the reader: the raw stream's bytes from
// "options: " to the first 0x80 behind it.
std::vector<std::string> items_written_into(const std::string& raw_path) {
  const std::string raw = file_bytes(raw_path);
  const std::size_t marker = raw.find("options: ");
  // EXPECT is used because the ASSERT macros need a function that returns void, and this one
  // returns the items.
  EXPECT_NE(marker, std::string::npos) << raw_path;
  const std::size_t stop = raw.find('\x80', marker);
  // The slice starts at the marker itself, so parse finds it at position 0. If no 0x80 follows,
  // the length becomes huge and substr clamps it to the end of the file.
  return corvalin::parse(raw.substr(marker, stop - marker)).items.strings();
}

// The located message's text, empty when the reader found none.
std::string located_text(corvalin::ByteSource& source) {
  const corvalin::LocatedSettings located = corvalin::locate_settings(source);
  return located.message ? located.message->text : std::string();
}

// One way of wrapping a stream: the suffix is appended to a stem from the streams table to form a
// fixture name, and the container is what the reader must report for it.
struct Muxed {
  const char* suffix;
  corvalin::Container container;
};

// Eight suffixes combine with the five stems below, so the first test reads 40 muxed files and 5
// raw ones. A new suffix needs a fixture for each stem and for "x265-noinfo", which the test
// without a message also joins with this table.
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

// The raw file gives the expected items for the muxed files that share its stem, so these must
// carry the same encoded settings.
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

// Counts what the reader takes from a source.
class CountingSource final : public corvalin::ByteSource {
 public:
  // Keeps a reference, so the wrapped source must outlive this object.
  explicit CountingSource(corvalin::ByteSource& inner) : inner_(inner) {}
  std::uint64_t size() const override { return inner_.size(); }
  std::size_t read_at(std::uint64_t offset, char* buffer, std::size_t size) override {
    const std::size_t got = inner_.read_at(offset, buffer, size);
    // Counts the bytes delivered, not those asked for, so a short read at the end of a file adds
    // its true length. A byte that is read twice counts twice, which makes repeated scans visible.
    total += got;
    return got;
  }
  std::uint64_t total = 0;

 private:
  corvalin::ByteSource& inner_;
};

// A source of any claimed size whose bytes repeat a pattern behind a head.
class GiantSource final : public corvalin::ByteSource {
 public:
  // The bytes are computed on demand, so a size of 4 GiB costs no memory. The pattern must not be
  // empty if the size reaches past the head, because its length is the divisor in read_at.
  GiantSource(std::string head, std::string pattern, std::uint64_t size)
      : head_(std::move(head)), pattern_(std::move(pattern)), size_(size) {}
  std::uint64_t size() const override { return size_; }
  std::size_t read_at(std::uint64_t offset, char* buffer, std::size_t size) override {
    std::size_t got = 0;
    // Stops at the claimed size and returns a short count there, or 0 for an offset at or past the
    // end.
    for (; got < size && offset + got < size_; ++got) {
      const std::uint64_t at = offset + got;
      // With the head "abc" and the pattern "0123456789", offset 13 gives (13 - 3) % 10 = 0, the
      // pattern's first byte again.
      buffer[got] = at < head_.size() ? head_[at] : pattern_[(at - head_.size()) % pattern_.size()];
    }
    return got;
  }

 private:
  std::string head_;
  std::string pattern_;
  std::uint64_t size_;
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
      // The path-based entry point and the direct call below must agree on the items, so both are
      // compared with the same expectation.
      EXPECT_EQ(corvalin::parse(corvalin::read_settings(path).text).items.strings(), expected);

      corvalin::FileSource file(path);
      const corvalin::LocatedSettings located = corvalin::locate_settings(file);
      // ASSERT stops the test here, because the lines below dereference the message.
      ASSERT_TRUE(located.message);
      EXPECT_EQ(located.container, container);
      EXPECT_EQ(located.message->place.encoder, stream.encoder);
      EXPECT_EQ(corvalin::parse(located.message->text).items.strings(), expected);
      // The 0x80 that closes the message in the stream must not end up in the text.
      EXPECT_EQ(located.message->text.find('\x80'), std::string::npos);
      // The offset names the identifier; only MPEG-TS may cut it by a packet header.
      const std::string bytes = file_bytes(path);
      const std::string_view id = stream.encoder == corvalin::Encoder::x264
                                      ? corvalin::x264_message_id
                                      : corvalin::x265_message_id;
      // A transport packet is 188 bytes, or 192 in M2TS, so the 16-byte identifier may continue
      // behind the next packet's header. Its first byte still lies exactly at the reported offset.
      const std::size_t id_bytes =
          container == corvalin::Container::mpeg_ts || container == corvalin::Container::m2ts ? 1
                                                                                              : 16;
      EXPECT_EQ(bytes.substr(located.message->place.offset, id_bytes), id.substr(0, id_bytes));
      EXPECT_LE(located.bytes_read, bytes.size());
    }
  }
}

TEST(LocateSettings, LayoutsOfFragmentsTablesAndStrippedHeadersGiveTheRawStreamsItems) {
  const struct {
    const char* name;
    const char* file;
    const char* raw;  // a file holding the message in one piece
    corvalin::Container container;
  } cases[] = {
      {"ts whose tables come behind the video", "x264-video-first.ts", "x264-medium.264",
       corvalin::Container::mpeg_ts},
      {"ts of the video PID alone", "x264-video-pid.ts", "x264-medium.264",
       corvalin::Container::mpeg_ts},
      {"x265 ts whose tables come behind the video", "x265-video-first.ts", "x265-default.265",
       corvalin::Container::mpeg_ts},
      {"fragmented mp4 whose first fragment is audio", "x264-audio-first-frag.mp4",
       "x264-keyint1.264", corvalin::Container::mp4},
      {"dash init and first segment (styp, sidx, base is moof)", "x264-dash-segment.mp4",
       "x264-keyint1.264", corvalin::Container::mp4},
      {"dash media segment without its init segment", "x264-dash-segment.m4s", "x264-keyint1.264",
       corvalin::Container::mp4},
      {"header stripping that ends in front of the message", "x264-header-stripping.mkv",
       "x264-keyint1.264", corvalin::Container::matroska},
      {"header stripping whose stripped bytes hold the message", "x265-header-stripping.mkv",
       "x265-header-stripping.mkv", corvalin::Container::matroska},
  };
  // In the last row both names are the same file: the stripped bytes stored in the track header
  // hold the whole message, so the plain search for the expected items works on the container
  // itself.
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const std::string path = fixtures + "/" + row.file;
    const auto expected = items_written_into(fixtures + "/" + row.raw);
    corvalin::FileSource file(path);
    const corvalin::LocatedSettings located = corvalin::locate_settings(file);
    ASSERT_TRUE(located.message);
    EXPECT_EQ(located.container, row.container);
    EXPECT_EQ(corvalin::parse(located.message->text).items.strings(), expected);
    EXPECT_EQ(corvalin::parse(corvalin::read_settings(path).text).items.strings(), expected);
    // No row here is M2TS, so testing for MPEG-TS alone is enough to leave out the files whose
    // identifier may be split. For the others the offset must point at 16 consecutive identifier
    // bytes, even when these lie in a Matroska header.
    if (row.container != corvalin::Container::mpeg_ts) {
      const std::string_view id = located.message->place.encoder == corvalin::Encoder::x264
                                      ? corvalin::x264_message_id
                                      : corvalin::x265_message_id;
      EXPECT_EQ(file_bytes(path).substr(located.message->place.offset, id.size()), id);
    }
  }
}

TEST(LocateSettings, AStreamWithoutMessageFindsNothingInAnyContainer) {
  std::vector<std::string> names{"x265-noinfo.265", "x264-cut.264", "x264-hls-later.ts",
                                 "x264-dash-init.mp4"};
  // The same stems and suffixes rule applies as above, so a format added to the table is also
  // checked for false finds.
  for (const Muxed& m : muxed) names.push_back("x265-noinfo"s + m.suffix);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    corvalin::FileSource file(fixtures + "/" + name);
    EXPECT_FALSE(corvalin::locate_settings(file).message);
  }
}

TEST(LocateSettings, FindsTheMessageBehindOtherNalUnitsAndSei) {
  // The text ends in a byte 0 that the reader must keep, as the expected text is this same string.
  // The s suffix is what carries that byte into the std::string.
  const std::string x264_text = "x264 - core 1 - options: cabac=1 ref=3\0"s;
  const std::string x265_text = "x265 (build 1) - options: ctu=64 \xe9\xff"s;
  // The size byte 0xff announces 255 bytes or more, while identifier and text take 16 + 39 = 55.
  // The expected text therefore has to end at the 0x80, not at the announced size.
  const std::string x264_message =
      "\x06\x05\xff"s + std::string(corvalin::x264_message_id) + x264_text + "\x80"s;
  const std::string x265_message =
      "\x4e\x01\x05\xff"s + std::string(corvalin::x265_message_id) + x265_text + "\x80"s;
  // The s suffix is needed: a plain literal would be read as a C string and end at its first zero
  // byte, leaving an empty start code.
  const std::string sc = "\0\0\0\1"s;
  const struct {
    const char* name;
    std::string stream;
    std::string text;
  } cases[] = {
      {"x264 after parameter sets",
       sc + "\x67\x64\x00" + sc + "\x68\xeb" + sc + x264_message + sc + "\x65\x88", x264_text},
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
  // In the cut row 30 bytes of the message remain: 3 of header, 16 of identifier and 11 of text.
  // The expected text is thus "x264 - core", which ends with the file because no 0x80 follows.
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
  // The two streams hold the same units in swapped order, so position in the stream must decide
  // and not the order in which the reader tries the encoders.
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    corvalin::MemorySource source(row.stream);
    const corvalin::LocatedSettings located = corvalin::locate_settings(source);
    ASSERT_TRUE(located.message);
    EXPECT_EQ(located.message->place.encoder, row.encoder);
    EXPECT_EQ(located.message->text, row.text);
  }
}

// Containers built byte by byte, for layouts the encoders' muxers do not write
// by default.
namespace built {

// Writes the lowest bytes of the value, most significant first: be(0x1234, 2) gives 0x12 0x34.
// Higher bytes that do not fit are dropped silently, so the caller picks a wide enough count.
std::string be(std::uint64_t value, int bytes) {
  std::string out;
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>(value >> (8 * i) & 0xff));
  return out;
}

std::string box(const std::string& type, const std::string& payload) {
  // An MP4 box's size includes its own 8-byte header, so a payload of 4 bytes is announced as 12.
  return be(8 + payload.size(), 4) + type + payload;
}

// An EBML element with a two-byte size, enough for these small files.
std::string element(const std::string& id, const std::string& payload) {
  // The bit 0x4000 marks a two-byte size: a payload of 5 bytes gives 0x40 0x05. The payload must
  // stay below 0x3fff bytes, since larger sizes run into the marker and 0x3fff itself means an
  // unknown size.
  return id + be(0x4000 | payload.size(), 2) + payload;
}

// One length-prefixed SEI NAL unit holding the x264 message, then a picture.
std::string x264_sample(const std::string& text) {
  const std::string sei = "\x06\x05\x20"s + std::string(corvalin::x264_message_id) + text + "\x80"s;
  // The 4-byte length prefixes must match what avcc announces, or a reader would step to the wrong
  // unit. The picture is 2 bytes long.
  return be(sei.size(), 4) + sei + be(2, 4) + "\x65\x88";
}

// The low two bits of 0xff hold the length size minus one, so 3 stands for 4 bytes. Both builders
// below use this record.
const std::string avcc = "\x01\x64\x00\x1f\xff\xe0\x00"s;  // 4-byte lengths, no sets

// An MP4 whose sample table gives the first sample's offset in a co64 box.
std::string mp4_with_co64(const std::string& text) {
  const std::string sample = x264_sample(text);
  // The 78 zero bytes fill the fixed fields of a video sample entry; child boxes such as avcC
  // start right behind them.
  const std::string entry = box("avc1", std::string(78, '\0') + box("avcC", avcc));
  const std::string stsd = box("stsd", be(0, 4) + be(1, 4) + entry);
  // A nonzero size in front of the count applies to the whole table, so no list of sizes follows.
  const std::string stsz = box("stsz", be(0, 4) + be(sample.size(), 4) + be(1, 4));
  const std::string ftyp = box("ftyp", "isom"s + be(0, 4));
  // co64's payload is 16 bytes whatever the offset, so the offset is known first.
  auto moov_for = [&](std::uint64_t offset) {
    const std::string co64 = box("co64", be(0, 4) + be(1, 4) + be(offset, 8));
    const std::string stbl = box("stbl", stsd + stsz + co64);
    const std::string hdlr = box("hdlr", be(0, 4) + be(0, 4) + "vide" + std::string(12, '\0'));
    const std::string mdia = box("mdia", hdlr + box("minf", stbl));
    return box("moov", box("trak", mdia));
  };
  // An mdat of other data comes first, so that only the table leads to the sample.
  const std::string other = box("mdat", "\x21\x10\x04\x00"s);
  // The sample starts behind ftyp (16 bytes), the other mdat (12), moov (233) and the last mdat's
  // own header (8), at offset 269. Calling moov_for with 0 measures the box; the second call
  // writes the real offset without changing its length.
  const std::uint64_t offset = ftyp.size() + other.size() + moov_for(0).size() + 8;
  return ftyp + other + moov_for(offset) + box("mdat", sample);
}

// A Matroska file whose first track is audio; the video track's block follows
// one of the audio track.
std::string matroska_audio_first(const std::string& text) {
  const std::string ebml = element("\x1a\x45\xdf\xa3", element("\x42\x82", "matroska"));
  const std::string audio =
      element("\xae", element("\xd7", "\x01") + element("\x83", "\x02") + element("\x86", "A_AAC"));
  const std::string video =
      element("\xae", element("\xd7", "\x02") + element("\x83", "\x01") +
                          element("\x86", "V_MPEG4/ISO/AVC") + element("\x63\xa2", avcc));
  const std::string tracks = element("\x16\x54\xae\x6b", audio + video);
  // A block begins with its track number, 0x81 for track 1, then two bytes of time and one of
  // flags. The reader has to match this number with the video track from the track list instead of
  // taking the first block.
  const std::string audio_block = element("\xa3", "\x81\0\0\x80"s + "\x21\x10\x04");
  // Track 2 is the one whose entry has type 1, video, and carries the avcc record that explains
  // the length prefixes in this block.
  const std::string video_block = element("\xa3", "\x82\0\0\x80"s + x264_sample(text));
  const std::string cluster =
      element("\x1f\x43\xb6\x75", element("\xe7", "\x00") + audio_block + video_block);
  return ebml + element("\x18\x53\x80\x67", tracks + cluster);
}

}  // namespace built

TEST(LocateSettings, FindsTheMessageInBuiltContainers) {
  const struct {
    const char* name;
    std::string file;
    corvalin::Container container;
  } cases[] = {
      {"mp4 whose chunk offsets are 64-bit (co64)", built::mp4_with_co64("options: ref=5"),
       corvalin::Container::mp4},
      {"matroska whose audio track comes first", built::matroska_audio_first("options: ref=5"),
       corvalin::Container::matroska},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    corvalin::MemorySource source(row.file);
    const corvalin::LocatedSettings located = corvalin::locate_settings(source);
    // Comes before the ASSERT so that a wrong container is reported even when no message was
    // found.
    EXPECT_EQ(located.container, row.container);
    ASSERT_TRUE(located.message);
    EXPECT_EQ(located.message->text, "options: ref=5");
    EXPECT_EQ(row.file.substr(located.message->place.offset, corvalin::x264_message_id.size()),
              corvalin::x264_message_id);
  }
}

TEST(LocateSettings, StopsAtTheFirstPicture) {
  const std::string sc = "\0\0\0\1"s;
  // The message stands behind a picture unit (0x65). The reader must give up at that picture,
  // although the identifier and a text follow a few bytes later.
  const std::string behind = sc + "\x65\x88\x84" + sc + "\x06\x05\x10"s +
                             std::string(corvalin::x264_message_id) + "options: a=1\x80";
  const std::string stream = sc + "\x67\x64\x00" + behind;
  corvalin::MemorySource source(stream);
  EXPECT_FALSE(corvalin::locate_settings(source).message);
}

TEST(LocateSettings, HostileInputFindsNothingAndStaysBounded) {
  // The fixed seed gives the same noise on each run, so a failure can be repeated.
  std::mt19937 random(6);
  std::string noise(200000, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  const std::string id = std::string(corvalin::x264_message_id);
  // Literals are split after hex escapes because an escape takes in as many hex digits as follow:
  // in "\x18ftyp" the f would become part of the number. In the fragment row, 0xfffffc18 is -1000
  // as a signed offset, counted from a moof at byte 0, and so lies in front of the file.
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty file", ""},
      {"random bytes", noise},
      {"random bytes behind a start code", "\0\0\1\x67"s + noise},
      {"mp4 box larger than the file",
       "\0\0\0\x18"
       "ftyp"
       "isom\0\0\0\0"
       "\xff\xff\xff\xff"
       "moov"s},
      {"mp4 box of size 4 (shorter than its header)",
       "\0\0\0\x08"
       "ftyp"
       "\0\0\0\x04"
       "moov" +
           noise.substr(0, 64)},
      {"mp4 64-bit size of zero",
       "\0\0\0\x08"
       "ftyp"
       "\0\0\0\x01"
       "moov"
       "\0\0\0\0\0\0\0\0"s},
      {"mp4 moov of zero-size boxes",
       "\0\0\0\x08"
       "ftyp"
       "\0\0\0\x10"
       "moov"
       "\0\0\0\0"
       "trak"s},
      {"mp4 sample table pointing past the end",
       "\0\0\0\x08"
       "ftyp"
       "\0\0\0\x80"
       "moov"s +
           std::string(120, '\0')},
      {"matroska with an unknown-size element",
       "\x1a\x45\xdf\xa3\x80\x18\x53\x80\x67\x01\xff\xff\xff\xff\xff\xff\xff\xec\x01\xff\xff\xff\xff\xff\xff\xff"s},
      {"matroska with a zero byte as ID",
       "\x1a\x45\xdf\xa3\x80\x18\x53\x80\x67\x88\0\0\0\0\0\0\0\0"s},
      {"ts packets without a PES start", std::string(1, '\x47') + "\x01\x00\x10"s +
                                             std::string(184, '\xff') + "\x47\x01\x00\x10" +
                                             std::string(184, '\xff')},
      {"ts PES header longer than its packet", "\x47\x41\x00\x10\0\0\1\xe0\0\0\x80\x80\xff"s +
                                                   std::string(175, '\0') + "\x47\x01\x00\x10" +
                                                   std::string(184, '\0')},
      {"avi with sizes past the end",
       "RIFF\xff\xff\xff\xff"
       "AVI "
       "LIST\xff\xff\xff\xff"
       "movi"
       "00dc\xff\xff\xff\xff"s},
      {"avi list nested in itself",
       "RIFF\0\0\0\0"
       "AVI "
       "LIST\x04\0\0\0"
       "movi"
       "LIST\x04\0\0\0"
       "rec "s},
      {"mp4 fragment whose data offset points in front of the file",
       "\0\0\0\x34"
       "moof"
       "\0\0\0\x2c"
       "traf"
       "\0\0\0\x10"
       "tfhd"
       "\0\x02\0\0\0\0\0\1"
       "\0\0\0\x14"
       "trun"
       "\0\0\0\x01\0\0\0\x01\xff\xff\xfc\x18"s +
           noise.substr(0, 64)},
      {"identifier without text in an unknown format", "junk" + id},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    corvalin::MemorySource memory(row.bytes);
    CountingSource source(memory);
    const corvalin::LocatedSettings located = corvalin::locate_settings(source);
    // The last row holds an identifier with nothing behind it, so a message may be reported, but
    // its text has to be empty.
    if (located.message) {
      EXPECT_EQ(located.message->text, "");
    }
    // The reader's own count must equal what the wrapper saw, so no read may escape its
    // bookkeeping.
    EXPECT_EQ(located.bytes_read, source.total);
    // The total may not exceed the file's length. Input that sends the reader round in circles or
    // makes it read the same parts again and again would break this limit.
    EXPECT_LE(source.total, row.bytes.size());
  }
}

TEST(LocateSettings, ReadsAFewMiBOfAnyFileHoweverLarge) {
  // The braces make the 4 a 64-bit value; shifting a plain int by 30 would overflow.
  const std::uint64_t four_gib = std::uint64_t{4} << 30;
  const std::string ts_without_start = "\x47\x01\x00\x10"s + std::string(184, '\0');
  // The head is 4 + 9 + 175 = 188 bytes, one whole packet, so the repeated continuation packets
  // stay aligned on packet borders.
  const std::string ts_video_start =
      "\x47\x41\x00\x10\0\0\1\xe0\0\0\x80\0\0"s + std::string(175, '\x11');
  const std::string continuation = "\x47\x01\x00\x10"s + std::string(184, '\x11');
  const struct {
    const char* name;
    std::string head;
    std::string pattern;
  } cases[] = {
      {"raw stream without a picture", "\0\0\0\1\x67"s, std::string(1, '\x11')},
      {"ts that never starts a PES", ts_without_start, ts_without_start},
      {"ts whose first PES never ends", ts_video_start, continuation},
      {"mp4 with a huge mdat first",
       "\0\0\0\x08"
       "ftyp"
       "\0\0\0\x01"
       "mdat"
       "\0\0\0\1\0\0\0\0"s,
       std::string(1, '\0')},
      {"matroska of tiny elements",
       "\x1a\x45\xdf\xa3\x80\x18\x53\x80\x67\x01\xff\xff\xff\xff\xff\xff\xff"s, "\xec\x80"s},
      {"random-looking unknown format", "abc", "0123456789"},
  };
  // The mdat row announces 2^32 bytes from byte 8, which ends 8 bytes past the file. The Matroska
  // row repeats 2-byte empty elements, around two thousand million of them, so stepping over
  // elements must use up the budget as well.
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    GiantSource giant(row.head, row.pattern, four_gib);
    CountingSource source(giant);
    EXPECT_FALSE(corvalin::locate_settings(source).message);
    // The limit is the reader's own constant and not the file size, so the cost stays the same for
    // larger files.
    EXPECT_LE(source.total, corvalin::locate_read_budget);
  }
}

TEST(LocateSettings, EveryTruncationOfARealFileGivesAPrefixOfItsText) {
  for (const char* name :
       {"x264-medium.264", "x265-hdr10-faststart.mp4", "x264-medium.mp4", "x265-hdr10.mkv",
        "x264-medium-mkvmerge.mkv", "x265-hdr10.ts", "x264-medium.m2ts", "x265-hdr10.avi",
        "x264-audio-first-frag.mp4", "x265-header-stripping.mkv"}) {
    SCOPED_TRACE(name);
    const std::string bytes = file_bytes(fixtures + "/" + name);
    corvalin::MemorySource whole(bytes);
    const std::string full = located_text(whole);
    ASSERT_FALSE(full.empty());
    // Steps of 3 bytes keep the run short while still cutting inside headers, sizes and text. Size
    // 0 is included; the full length was read above.
    for (std::size_t size = 0; size < bytes.size(); size += 3) {
      corvalin::MemorySource cut(std::string_view(bytes).substr(0, size));
      const corvalin::LocatedSettings located = corvalin::locate_settings(cut);
      // A cut may hide the message altogether, which is accepted. What is found must be a
      // beginning of the full text, never bytes from elsewhere in the container.
      if (located.message) {
        const std::string& text = located.message->text;
        ASSERT_EQ(full.substr(0, text.size()), text) << "cut at " << size;
      }
    }
  }
}

TEST(LocateSettings, ACorruptTsPacketOutsideTheMessageChangesNothing) {
  std::string bytes = file_bytes(fixtures + "/x264-medium.ts");
  corvalin::MemorySource whole(bytes);
  const std::string full = located_text(whole);
  for (const std::size_t packet : {0, 1}) {  // the PAT and PMT in front of the video
    SCOPED_TRACE(packet);
    // A fresh copy for each round, so that one damaged packet is tested at a time.
    std::string corrupt = bytes;
    // Packets start at multiples of 188. Clearing the first byte removes the sync byte 0x47, and
    // the next line damages a byte behind the 4-byte packet header. For packet 0 this means that
    // the format has to be recognised although the file's first byte is wrong.
    corrupt[packet * 188] = '\x00';
    corrupt[packet * 188 + 5] = '\xff';
    corvalin::MemorySource source(corrupt);
    EXPECT_EQ(located_text(source), full);
  }
}

TEST(LocateSettings, WebMIsMatroskaWithAnotherName) {
  std::string bytes = file_bytes(fixtures + "/x265-hdr10.mkv");
  corvalin::MemorySource matroska(bytes);
  // Taken before the bytes are rewritten below, so it is the Matroska file's text.
  const std::string text = located_text(matroska);
  // Same length: DocType "webm" and a 4-byte Void element take the place of "matroska".
  const std::string doc_type = "\x42\x82\x88matroska";
  const std::size_t at = bytes.find(doc_type);
  ASSERT_NE(at, std::string::npos);
  // Both sides are 11 bytes: 3 + 8 before, and 3 + 4 for the new name plus 4 for the filler. Equal
  // lengths keep the enclosing sizes and the positions behind them valid.
  bytes.replace(at, doc_type.size(), "\x42\x82\x84webm\xec\x82\0\0"s);
  corvalin::MemorySource webm(bytes);
  const corvalin::LocatedSettings located = corvalin::locate_settings(webm);
  EXPECT_EQ(located.container, corvalin::Container::webm);
  ASSERT_TRUE(located.message);
  EXPECT_EQ(located.message->text, text);
}
