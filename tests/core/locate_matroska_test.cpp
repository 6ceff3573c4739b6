// The locating reader in Matroska and WebM: header stripping, an audio track
// first, and elements that lie about their sizes.
#include <gtest/gtest.h>

#include <string>

#include "locate_support.hpp"

using namespace std::string_literals;

namespace {

using namespace locate_test;
using built::be;

// An EBML element with a two-byte size, enough for these small files.
std::string element(const std::string& id, const std::string& payload) {
  return id + be(0x4000 | payload.size(), 2) + payload;
}

// A Matroska file whose first track is audio; the video track's block follows
// one of the audio track.
std::string matroska_audio_first(const std::string& text) {
  const std::string ebml = element("\x1a\x45\xdf\xa3", element("\x42\x82", "matroska"));
  const std::string audio =
      element("\xae", element("\xd7", "\x01") + element("\x83", "\x02") + element("\x86", "A_AAC"));
  const std::string video =
      element("\xae", element("\xd7", "\x02") + element("\x83", "\x01") +
                          element("\x86", "V_MPEG4/ISO/AVC") + element("\x63\xa2", built::avcc));
  const std::string tracks = element("\x16\x54\xae\x6b", audio + video);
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

TEST(LocateMatroska, FindsTheMessageBehindAnAudioTrack) {
  built::expect_found(matroska_audio_first("options: ref=5"), corvalin::Container::matroska);
}

TEST(LocateMatroska, WebMIsMatroskaWithAnotherName) {
  std::string bytes = file_bytes(fixtures + "/x265-hdr10.mkv");
  corvalin::MemorySource matroska(bytes);
  const std::string text = located_text(matroska);
  // Same length: DocType "webm" and a 4-byte Void element take the place of "matroska".
  const std::string doc_type = "\x42\x82\x88matroska";
  const std::size_t at = bytes.find(doc_type);
  ASSERT_NE(at, std::string::npos);
  bytes.replace(at, doc_type.size(), "\x42\x82\x84webm\xec\x82\0\0"s);
  corvalin::MemorySource webm(bytes);
  const corvalin::LocatedSettings located = corvalin::locate_settings(webm);
  EXPECT_EQ(located.container, corvalin::Container::webm);
  ASSERT_TRUE(located.message);
  EXPECT_EQ(located.message->text, text);
}

TEST(LocateMatroska, HostileElementsFindNothingAndStayBounded) {
  expect_nothing_and_bounded({
      {"matroska with an unknown-size element",
       "\x1a\x45\xdf\xa3\x80\x18\x53\x80\x67\x01\xff\xff\xff\xff\xff\xff\xff\xec\x01\xff\xff\xff\xff\xff\xff\xff"s},
      {"matroska with a zero byte as ID",
       "\x1a\x45\xdf\xa3\x80\x18\x53\x80\x67\x88\0\0\0\0\0\0\0\0"s},
  });
}

TEST(LocateMatroska, ReadsAFewMiBOfAnyFileHoweverLarge) {
  expect_a_few_mib_read({
      {"matroska of tiny elements",
       "\x1a\x45\xdf\xa3\x80\x18\x53\x80\x67\x01\xff\xff\xff\xff\xff\xff\xff"s, "\xec\x80"s},
  });
}

TEST(LocateMatroska, EveryTruncationOfARealFileGivesAPrefixOfItsText) {
  expect_truncations_give_prefixes(
      {"x265-hdr10.mkv", "x264-medium-mkvmerge.mkv", "x265-header-stripping.mkv"});
}
