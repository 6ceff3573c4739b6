// The locating reader in Matroska and WebM: header stripping, an audio track
// first, and elements that lie about their sizes.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "locate_support.hpp"

using namespace std::string_literals;

namespace {

using namespace locate_test;
using built::be;

// An EBML element with a two-byte size, enough for these small files.
std::string element(const std::string& id, const std::string& payload) {
  // The bit 0x4000 marks a size of two bytes and leaves 14 bits for the number: a payload of 5
  // bytes gives 40 05. The payload must stay below 0x3FFF bytes, since that value means an unknown
  // size and a larger one would run into the marker; big_element takes longer payloads.
  return id + be(0x4000 | payload.size(), 2) + payload;
}

// A Matroska file whose first track is audio; the video track's block follows
// one of the audio track.
std::string matroska_audio_first(const std::string& text) {
  const std::string ebml = element("\x1a\x45\xdf\xa3", element("\x42\x82", "matroska"));
  // A TrackEntry with its number (D7), its type (83, where 2 is audio and 1 is video) and its
  // codec ID (86).
  const std::string audio =
      element("\xae", element("\xd7", "\x01") + element("\x83", "\x02") + element("\x86", "A_AAC"));
  // The video track also carries a CodecPrivate element (63 A2), which holds the AVC decoder
  // configuration.
  const std::string video =
      element("\xae", element("\xd7", "\x02") + element("\x83", "\x01") +
                          element("\x86", "V_MPEG4/ISO/AVC") + element("\x63\xa2", built::avcc));
  const std::string tracks = element("\x16\x54\xae\x6b", audio + video);
  // A SimpleBlock begins with its track number coded like a size, so 0x81 is track 1 and 0x82 is
  // track 2. Two bytes of relative time and the flags follow, where 0x80 marks a keyframe.
  const std::string audio_block = element("\xa3", "\x81\0\0\x80"s + "\x21\x10\x04");
  const std::string video_block = element("\xa3", "\x82\0\0\x80"s + built::x264_sample(text));
  const std::string cluster =
      element("\x1f\x43\xb6\x75", element("\xe7", "\x00"s) + audio_block + video_block);
  return ebml + element("\x18\x53\x80\x67", tracks + cluster);
}

}  // namespace

TEST(LocateMatroska, HeaderStrippingGivesTheRawStreamsItems) {
  expect_raw_streams_items({
      {"header stripping that ends in front of the message", "x264-header-stripping.mkv",
       "x264-keyint1.264", corvalin::Container::matroska},
      {"header stripping whose stripped bytes hold the message", "x265-header-stripping.mkv",
       "x265-header-stripping.mkv", corvalin::Container::matroska},
  });
}

// The audio block comes first in the cluster, so the reader has to match block numbers to the
// video track instead of taking the first block.
TEST(LocateMatroska, FindsTheMessageBehindAnAudioTrack) {
  built::expect_found(matroska_audio_first("options: ref=5"), corvalin::Container::matroska);
}

TEST(LocateMatroska, WebMIsMatroskaWithAnotherName) {
  std::string bytes = file_bytes(fixtures + "/x265-hdr10.mkv");
  corvalin::MemorySource matroska(bytes);
  // Taken before the bytes are changed, as the reference for the WebM copy.
  const std::string text = located_text(matroska);
  // Same length: DocType "webm" and a 4-byte Void element take the place of "matroska".
  const std::string doc_type = "\x42\x82\x88matroska";
  const std::size_t at = bytes.find(doc_type);
  // Without a match, replace would throw on npos.
  ASSERT_NE(at, std::string::npos);
  // Both forms are 11 bytes: 2 of ID, 1 of size and 8 of name against 7 for "webm" and 4 for the
  // Void element. The header's size and every offset behind it therefore stay right.
  bytes.replace(at, doc_type.size(), "\x42\x82\x84webm\xec\x82\0\0"s);
  corvalin::MemorySource webm(bytes);
  const corvalin::LocatedSettings located = corvalin::locate_settings(webm);
  EXPECT_EQ(located.container, corvalin::Container::webm);
  ASSERT_TRUE(located.message);
  EXPECT_EQ(located.message->text, text);
}

TEST(LocateMatroska, HostileElementsFindNothingAndStayBounded) {
  // The size 01 FF FF FF FF FF FF FF means unknown, here on the Segment and on the Void inside it.
  // In the second row the Segment holds eight zero bytes, and a zero byte has no marker bit to
  // give an ID its length.
  expect_nothing_and_bounded({
      {"matroska with an unknown-size element",
       "\x1a\x45\xdf\xa3\x80\x18\x53\x80\x67\x01\xff\xff\xff\xff\xff\xff\xff\xec\x01\xff\xff\xff\xff\xff\xff\xff"s},
      {"matroska with a zero byte as ID",
       "\x1a\x45\xdf\xa3\x80\x18\x53\x80\x67\x88\0\0\0\0\0\0\0\0"s},
  });
}

TEST(LocateMatroska, ReadsAFewMiBOfAnyFileHoweverLarge) {
  // EC 80 is an empty Void element. Its two bytes are the shortest an element can be, so a walk
  // through them advances as slowly as possible.
  expect_a_few_mib_read({
      {"matroska of tiny elements",
       "\x1a\x45\xdf\xa3\x80\x18\x53\x80\x67\x01\xff\xff\xff\xff\xff\xff\xff"s, "\xec\x80"s},
  });
}

TEST(LocateMatroska, EveryTruncationOfARealFileGivesAPrefixOfItsText) {
  expect_truncations_give_prefixes(
      {"x265-hdr10.mkv", "x264-medium-mkvmerge.mkv", "x265-header-stripping.mkv"});
}

// Settings in tags: aomenc's own, one that mkvpropedit put at the file's end,
// one on the video track behind the stream's own message, one on an audio
// track only.
TEST(LocateMatroska, ReadsTheSettingsTagsWhereTheStreamHasNone) {
  const struct {
    const char* file;
    std::string_view tag;  // empty: the stream's own message
    bool audio_track;
    // Empty where the settings came from a tag that does not tell which encoder wrote them.
    std::optional<corvalin::Encoder> encoder;
    std::string text;
  } cases[] = {
      {"aomenc.webm", "ENCODER_SETTINGS", false, corvalin::Encoder::aomenc,
       "aomenc v3.6.0 - ENCODER_SETTINGS tag - options: quiet cpu-used=8 limit=3"},
      {"aomenc.mkv", "ENCODER_SETTINGS", false, corvalin::Encoder::aomenc,
       "aomenc v3.6.0 - ENCODER_SETTINGS tag - options: quiet cpu-used=8 limit=3"},
      {"x265-noinfo-tag.mkv", "ENCODER_SETTINGS", false, std::nullopt,
       "ENCODER_SETTINGS tag - options: preset=slow crf=18"},
      {"svtav1-audio-tag.mkv", "ENCODER_OPTIONS", true, std::nullopt,
       "ENCODER_OPTIONS tag - options: bitrate=16"},
      {"x264-track-tag.mkv", "", false, corvalin::Encoder::x264, ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.file);
    const std::string path = fixtures + "/" + row.file;
    corvalin::FileSource file(path);
    const corvalin::LocatedSettings located = corvalin::locate_settings(file);
    ASSERT_TRUE(located.message);
    EXPECT_EQ(located.message->place.tag, row.tag);
    EXPECT_EQ(located.message->place.audio_track, row.audio_track);
    EXPECT_EQ(located.message->place.encoder, row.encoder);
    // The row without a tag checks only that the stream's own message won over the tag; its text
    // is not compared.
    if (row.tag.empty()) continue;
    EXPECT_EQ(located.message->text, row.text);
    // The offset names the tag's value in the file.
    const std::string value = file_bytes(path).substr(located.message->place.offset, 8);
    // Eight bytes were read because "version:" is exactly that long.
    EXPECT_TRUE(value == "version:" || value.starts_with("--")) << value;
  }
}

namespace {

// An element with an eight-byte size, for payloads of any length.
std::string big_element(const std::string& id, const std::string& payload) {
  // A first byte of 01 marks an eight-byte size, whose other seven bytes hold the number: 200000
  // bytes give 01 00 00 00 00 03 0D 40.
  return id + "\x01"s + be(payload.size(), 7) + payload;
}

// A Tag with one SimpleTag, made of a TagName and a TagString. An empty targets string leaves the
// Targets element out, so the tag names no track. Name and value go through element, so both must
// be short.
std::string settings_tag(const std::string& targets, const std::string& name,
                         const std::string& value) {
  return element("\x73\x73", targets + element("\x67\xc8", element("\x45\xa3", name) +
                                                               element("\x44\x87", value)));
}

// A segment whose Tags stand behind `gap` bytes of Void, reached through a
// SeekHead in front (or through a second SeekHead that the first points to).
std::string matroska_tags_far(std::size_t gap, bool second_seek_head, const std::string& tags) {
  const std::string ebml = element("\x1a\x45\xdf\xa3", element("\x42\x82", "matroska"));
  // The track UID 0x2A (73 C5) is what a tag's Targets must name to belong to the video.
  const std::string video = element("\xae", element("\xd7", "\x01") + element("\x73\xc5", "\x2a") +
                                                element("\x83", "\x01") + element("\x86", "V_AV1"));
  const std::string tracks = element("\x16\x54\xae\x6b", video);
  // The position takes eight bytes whatever its value, so the size of a SeekHead is known before
  // the position is.
  const auto seek_head = [](const std::string& id, std::uint64_t position) {
    return element(
        "\x11\x4d\x9b\x74",
        element("\x4d\xbb", element("\x53\xab", id) + element("\x53\xac", be(position, 8))));
  };
  // The four bytes stand for the ID left empty in this call, since both IDs used below are four
  // bytes long. That makes 26 + 4 = 30.
  const std::size_t seek_size = seek_head("", 0).size() + 4;
  const std::string void_element = big_element("\xec", std::string(gap, '\0'));
  // Seek positions count from the start of the Segment's payload, so the EBML header and the
  // Segment's own ID and size are not added. This is the position of whatever follows the Void
  // element.
  const std::uint64_t behind = seek_size + tracks.size() + void_element.size();
  std::string body;
  if (second_seek_head) {
    // The second SeekHead stands at that position itself, which moves the Tags on by its size.
    const std::string second = seek_head("\x12\x54\xc3\x67", behind + seek_size);
    body = seek_head("\x11\x4d\x9b\x74", behind) + tracks + void_element + second;
  } else {
    body = seek_head("\x12\x54\xc3\x67", behind) + tracks + void_element;
  }
  return ebml + big_element("\x18\x53\x80\x67", body + big_element("\x12\x54\xc3\x67", tags));
}

}  // namespace

TEST(LocateMatroska, ASettingsTagLongerThanTheLimitSaysHowMuchIsCut) {
  const auto long_tag = [](const std::string& value) {
    const std::string simple = big_element(
        "\x67\xc8", element("\x45\xa3", "ENCODER_SETTINGS") + big_element("\x44\x87", value));
    // The outer elements need the eight-byte size as well, because they contain the long value.
    // The empty Targets element names no track.
    return big_element("\x73\x73", element("\x63\xc0", "") + simple);
  };
  // Grown to at least 800 bytes past the limit, so that the cuts of up to 700 bytes below get
  // their full length from substr.
  std::string options;
  while (options.size() < corvalin::settings_text_limit + 800) options += "--a 1 ";
  const struct {
    const char* name;
    std::string value;
    // Counts the value's bytes past the limit, but only up to a byte 0 that ends the value. In the
    // last row 26 bytes stand behind the limit and 20 of them come before the byte 0, so 20 are
    // cut.
    std::uint64_t cut_bytes;
  } cases[] = {
      {"as long as the limit", options.substr(0, corvalin::settings_text_limit), 0},
      {"700 bytes longer", options.substr(0, corvalin::settings_text_limit + 700), 700},
      {"byte 0 in front of the limit",
       "--a 1\0"s + options.substr(0, corvalin::settings_text_limit), 0},
      {"ended by byte 0 behind the limit",
       options.substr(0, corvalin::settings_text_limit + 20) + "\0--b 2"s, 20},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const std::string file = matroska_tags_far(10, false, long_tag(row.value));
    corvalin::MemorySource source(file);
    const corvalin::LocatedSettings located = corvalin::locate_settings(source);
    ASSERT_TRUE(located.message);
    EXPECT_EQ(located.message->place.tag, "ENCODER_SETTINGS");
    EXPECT_EQ(located.message->cut_bytes, row.cut_bytes);
  }
}

TEST(LocateMatroska, FindsTagsThroughTheSeekHeadAndPrefersTheVideos) {
  const std::string global = settings_tag("", "ENCODER_SETTINGS", "--preset 8 --crf 35");
  const std::string on_video =
      settings_tag(element("\x63\xc0", element("\x63\xc5", "\x2a")), "ENCODER_OPTIONS", "--a 1");
  // No track in the built file has the UID 0x07. This tag is placed in front of the video's own,
  // so taking the first tag found would give "b=2".
  const std::string on_other =
      settings_tag(element("\x63\xc0", element("\x63\xc5", "\x07")), "ENCODER_OPTIONS", "--b 2");
  const struct {
    const char* name;
    std::string file;
    std::string text;
  } cases[] = {
      {"Tags past the first read", matroska_tags_far(200000, false, global),
       "ENCODER_SETTINGS tag - options: preset=8 crf=35"},
      {"Tags behind a second SeekHead", matroska_tags_far(300000, true, global),
       "ENCODER_SETTINGS tag - options: preset=8 crf=35"},
      {"the video track's before another track's",
       matroska_tags_far(10, false, on_other + on_video), "ENCODER_OPTIONS tag - options: a=1"},
      {"byte 0 ends a value",
       matroska_tags_far(10, false, settings_tag("", "ENCODER_OPTIONS", "--q 1\0--r"s)),
       "ENCODER_OPTIONS tag - options: q=1"},
      {"the stop byte ends a value, as it ends every settings text",
       matroska_tags_far(10, false, settings_tag("", "ENCODER_OPTIONS", "--q 1\x80--r")),
       "ENCODER_OPTIONS tag - options: q=1"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    corvalin::MemorySource source(row.file);
    const corvalin::LocatedSettings located = corvalin::locate_settings(source);
    ASSERT_TRUE(located.message);
    EXPECT_EQ(located.message->text, row.text);
    // The built files have no Cluster, so the codec has to come from the track's codec ID, V_AV1.
    EXPECT_EQ(located.codec, "AV1");
  }
  // Tags many MiB away cost a read of their own bytes, not of the gap.
  const std::string past_budget =
      matroska_tags_far(2 * corvalin::locate_read_budget, false, global);
  corvalin::MemorySource far(past_budget);
  const corvalin::LocatedSettings located = corvalin::locate_settings(far);
  EXPECT_TRUE(located.message);
  // The gap alone is twice the read budget, so reading through it could not stay under this bound;
  // the SeekHead has to be followed with a jump.
  EXPECT_LT(located.bytes_read, 2 * corvalin::locate_first_read);
}
