// The locating reader in MP4 and MOV: fragments, DASH segments, 64-bit chunk
// offsets, and boxes that lie about their sizes.
#include <gtest/gtest.h>

#include <string>

#include "locate_support.hpp"

using namespace std::string_literals;

namespace {

using namespace locate_test;
using built::be;

std::string box(const std::string& type, const std::string& payload) {
  // A box's size includes its own header of 8 bytes: a payload of 4 bytes gives 00 00 00 0C.
  return be(8 + payload.size(), 4) + type + payload;
}

// An MP4 whose sample table gives the first sample's offset in a co64 box.
std::string mp4_with_co64(const std::string& text) {
  const std::string sample = built::x264_sample(text);
  // An avc1 sample entry has 78 bytes of fixed fields in front of its child boxes, so avcC has to
  // start behind them.
  const std::string entry = box("avc1", std::string(78, '\0') + box("avcC", built::avcc));
  const std::string stsd = box("stsd", be(0, 4) + be(1, 4) + entry);
  // A sample size other than zero holds for all samples, so no table of sizes follows the count of
  // 1.
  const std::string stsz = box("stsz", be(0, 4) + be(sample.size(), 4) + be(1, 4));
  const std::string ftyp = box("ftyp", "isom"s + be(0, 4));
  // co64's payload is 16 bytes whatever the offset, so the offset is known first.
  auto moov_for = [&](std::uint64_t offset) {
    const std::string co64 = box("co64", be(0, 4) + be(1, 4) + be(offset, 8));
    const std::string stbl = box("stbl", stsd + stsz + co64);
    // The handler type "vide" makes this a video track. It follows the version and flags and a
    // field of four zero bytes.
    const std::string hdlr = box("hdlr", be(0, 4) + be(0, 4) + "vide" + std::string(12, '\0'));
    const std::string mdia = box("mdia", hdlr + box("minf", stbl));
    return box("moov", box("trak", mdia));
  };
  // An mdat of other data comes first, so that only the table leads to the sample.
  const std::string other = box("mdat", "\x21\x10\x04\x00"s);
  // The sample starts behind ftyp (16 bytes), the other mdat (12 bytes), the moov and the 8-byte
  // header of its own mdat. The call with offset 0 serves only to measure the moov.
  const std::uint64_t offset = ftyp.size() + other.size() + moov_for(0).size() + 8;
  return ftyp + other + moov_for(offset) + box("mdat", sample);
}

}  // namespace

TEST(LocateMp4, FragmentsAndSegmentsGiveTheRawStreamsItems) {
  // All three rows expect the items of the same raw stream, so the way a file is fragmented must
  // not change the result.
  expect_raw_streams_items({
      {"fragmented mp4 whose first fragment is audio", "x264-audio-first-frag.mp4",
       "x264-keyint1.264", corvalin::Container::mp4},
      {"dash init and first segment (styp, sidx, base is moof)", "x264-dash-segment.mp4",
       "x264-keyint1.264", corvalin::Container::mp4},
      {"dash media segment without its init segment", "x264-dash-segment.m4s", "x264-keyint1.264",
       corvalin::Container::mp4},
  });
}

TEST(LocateMp4, FindsTheMessageThroughA64BitChunkOffset) {
  built::expect_found(mp4_with_co64("options: ref=5"), corvalin::Container::mp4);
}

TEST(LocateMp4, HostileBoxesFindNothingAndStayBounded) {
  const std::string noise = random_bytes().substr(0, 64);
  // The sizes 0 and 1 are special in MP4: 0 runs to the end of the file, and 1 says that a 64-bit
  // size follows the type. In the last row the trun's data offset FF FF FC 18 is -1000, counted
  // from a moof that starts at byte 0, so it points in front of the file.
  expect_nothing_and_bounded({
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
       "moov"s +
           noise},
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
           noise},
  });
}

TEST(LocateMp4, ReadsAFewMiBOfAnyFileHoweverLarge) {
  // The mdat's 64-bit size is 00 00 00 01 00 00 00 00, which is 4 GiB. What lies behind it can be
  // reached within the budget only by jumping over it.
  expect_a_few_mib_read({
      {"mp4 with a huge mdat first",
       "\0\0\0\x08"
       "ftyp"
       "\0\0\0\x01"
       "mdat"
       "\0\0\0\1\0\0\0\0"s,
       std::string(1, '\0')},
  });
}

TEST(LocateMp4, EveryTruncationOfARealFileGivesAPrefixOfItsText) {
  expect_truncations_give_prefixes(
      {"x265-hdr10-faststart.mp4", "x264-medium.mp4", "x264-audio-first-frag.mp4"});
}
