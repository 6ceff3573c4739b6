// The locating reader in MPEG-TS and M2TS: tables behind the video, the video
// PID alone, corrupt packets, and PES headers that do not fit.
#include <gtest/gtest.h>

#include <string>

#include "locate_support.hpp"

using namespace std::string_literals;

using namespace locate_test;

TEST(LocateMpegTs, TablesBehindTheVideoGiveTheRawStreamsItems) {
  expect_raw_streams_items({
      {"ts whose tables come behind the video", "x264-video-first.ts", "x264-medium.264",
       corvalin::Container::mpeg_ts},
      {"ts of the video PID alone", "x264-video-pid.ts", "x264-medium.264",
       corvalin::Container::mpeg_ts},
      {"x265 ts whose tables come behind the video", "x265-video-first.ts", "x265-default.265",
       corvalin::Container::mpeg_ts},
  });
}

TEST(LocateMpegTs, ACorruptTsPacketOutsideTheMessageChangesNothing) {
  // The untouched file gives the reference text. Each round damages one packet in a fresh copy, so
  // the two kinds of damage never add up.
  std::string bytes = file_bytes(fixtures + "/x264-medium.ts");
  corvalin::MemorySource whole(bytes);
  const std::string full = located_text(whole);
  for (const std::size_t packet : {0, 1}) {  // the PAT and PMT in front of the video
    SCOPED_TRACE(packet);
    std::string corrupt = bytes;
    // A TS packet is 188 bytes and opens with the sync byte 0x47, so packet 1 loses its sync byte
    // at offset 188. The byte changed next, at 193, lies behind the 4-byte packet header.
    corrupt[packet * 188] = '\x00';
    corrupt[packet * 188 + 5] = '\xff';
    corvalin::MemorySource source(corrupt);
    EXPECT_EQ(located_text(source), full);
  }
}

TEST(LocateMpegTs, HostilePacketsFindNothingAndStayBounded) {
  // Packets are padded to 188 bytes. In the second case the PES header claims 0xff = 255 further
  // bytes, while only 175 are left behind the 13 bytes already written (13 + 175 = 188).
  expect_nothing_and_bounded({
      {"ts packets without a PES start", std::string(1, '\x47') + "\x01\x00\x10"s +
                                             std::string(184, '\xff') + "\x47\x01\x00\x10"s +
                                             std::string(184, '\xff')},
      {"ts PES header longer than its packet", "\x47\x41\x00\x10\0\0\1\xe0\0\0\x80\x80\xff"s +
                                                   std::string(175, '\0') + "\x47\x01\x00\x10"s +
                                                   std::string(184, '\0')},
  });
}

TEST(LocateMpegTs, ReadsAFewMiBOfAnyFileHoweverLarge) {
  // The second byte carries the unit start flag 0x40: 0x41 starts a PES packet, 0x01 does not.
  // Both use PID 0x100, so the continuation packets extend the same unit without ever closing it.
  const std::string ts_without_start = "\x47\x01\x00\x10"s + std::string(184, '\0');
  const std::string ts_video_start =
      "\x47\x41\x00\x10\0\0\1\xe0\0\0\x80\0\0"s + std::string(175, '\x11');
  const std::string continuation = "\x47\x01\x00\x10"s + std::string(184, '\x11');
  expect_a_few_mib_read({
      {"ts that never starts a PES", ts_without_start, ts_without_start},
      {"ts whose first PES never ends", ts_video_start, continuation},
  });
}

TEST(LocateMpegTs, EveryTruncationOfARealFileGivesAPrefixOfItsText) {
  expect_truncations_give_prefixes({"x265-hdr10.ts", "x264-medium.m2ts"});
}
