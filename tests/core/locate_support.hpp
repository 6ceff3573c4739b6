// What the locating reader's tests share, one test file per container: the
// fixtures' bytes, sources that count or pretend, and the checks that every
// container's table of cases runs.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/locate.hpp"
#include "core/parse.hpp"
#include "core/readf.hpp"
#include "core/settings_source.hpp"

namespace locate_test {

using namespace std::string_literals;

inline const std::string fixtures = CORVALIN_FIXTURES;

inline std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the encoder wrote, found without the reader: the raw stream's bytes from
// "options: " to the first 0x80 behind it.
inline std::vector<std::string> items_written_into(const std::string& raw_path) {
  const std::string raw = file_bytes(raw_path);
  const std::size_t marker = raw.find("options: ");
  EXPECT_NE(marker, std::string::npos) << raw_path;
  const std::size_t stop = raw.find('\x80', marker);
  return corvalin::parse(raw.substr(marker, stop - marker)).items.strings();
}

// The located message's text, empty when the reader found none.
inline std::string located_text(corvalin::ByteSource& source) {
  const corvalin::LocatedSettings located = corvalin::locate_settings(source);
  return located.message ? located.message->text : std::string();
}

// The same 200,000 random bytes in every test.
inline std::string random_bytes() {
  std::mt19937 random(6);
  std::string noise(200000, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  return noise;
}

// Counts what the reader takes from a source.
class CountingSource final : public corvalin::ByteSource {
 public:
  explicit CountingSource(corvalin::ByteSource& inner) : inner_(inner) {}
  std::uint64_t size() const override { return inner_.size(); }
  std::size_t read_at(std::uint64_t offset, char* buffer, std::size_t size) override {
    const std::size_t got = inner_.read_at(offset, buffer, size);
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
  GiantSource(std::string head, std::string pattern, std::uint64_t size)
      : head_(std::move(head)), pattern_(std::move(pattern)), size_(size) {}
  std::uint64_t size() const override { return size_; }
  std::size_t read_at(std::uint64_t offset, char* buffer, std::size_t size) override {
    std::size_t got = 0;
    for (; got < size && offset + got < size_; ++got) {
      const std::uint64_t at = offset + got;
      buffer[got] = at < head_.size() ? head_[at] : pattern_[(at - head_.size()) % pattern_.size()];
    }
    return got;
  }

 private:
  std::string head_;
  std::string pattern_;
  std::uint64_t size_;
};

// A fixture whose layout the muxers write on request, beside a file that
// holds the same message in one piece.
struct LayoutCase {
  const char* name;
  const char* file;
  const char* raw;
  corvalin::Container container;
};

inline void expect_raw_streams_items(const std::vector<LayoutCase>& cases) {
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
    if (row.container != corvalin::Container::mpeg_ts) {
      const std::string_view id = located.message->place.encoder == corvalin::Encoder::x264
                                      ? corvalin::x264_message_id
                                      : corvalin::x265_message_id;
      EXPECT_EQ(file_bytes(path).substr(located.message->place.offset, id.size()), id);
    }
  }
}

// Malformed bytes: no message (or an empty one), and never more read than the
// file holds.
struct HostileCase {
  const char* name;
  std::string bytes;
};

inline void expect_nothing_and_bounded(const std::vector<HostileCase>& cases) {
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    corvalin::MemorySource memory(row.bytes);
    CountingSource source(memory);
    const corvalin::LocatedSettings located = corvalin::locate_settings(source);
    if (located.message) {
      EXPECT_EQ(located.message->text, "");
    }
    EXPECT_EQ(located.bytes_read, source.total);
    EXPECT_LE(source.total, row.bytes.size());
  }
}

// A 4 GiB file of a head and a repeated pattern: the reader gives up within
// its budget.
struct GiantCase {
  const char* name;
  std::string head;
  std::string pattern;
};

inline void expect_a_few_mib_read(const std::vector<GiantCase>& cases) {
  const std::uint64_t four_gib = std::uint64_t{4} << 30;
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    GiantSource giant(row.head, row.pattern, four_gib);
    CountingSource source(giant);
    EXPECT_FALSE(corvalin::locate_settings(source).message);
    EXPECT_LE(source.total, corvalin::locate_read_budget);
  }
}

// Every cut of a real file finds nothing or a prefix of the whole file's text.
inline void expect_truncations_give_prefixes(const std::vector<const char*>& names) {
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const std::string bytes = file_bytes(fixtures + "/" + name);
    corvalin::MemorySource whole(bytes);
    const std::string full = located_text(whole);
    ASSERT_FALSE(full.empty());
    for (std::size_t size = 0; size < bytes.size(); size += 3) {
      corvalin::MemorySource cut(std::string_view(bytes).substr(0, size));
      const corvalin::LocatedSettings located = corvalin::locate_settings(cut);
      if (located.message) {
        const std::string& text = located.message->text;
        ASSERT_EQ(full.substr(0, text.size()), text) << "cut at " << size;
      }
    }
  }
}

// Containers built byte by byte, for layouts the encoders' muxers do not write
// by default.
namespace built {

inline std::string be(std::uint64_t value, int bytes) {
  std::string out;
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>(value >> (8 * i) & 0xff));
  return out;
}

// One length-prefixed SEI NAL unit holding the x264 message, then a picture.
inline std::string x264_sample(const std::string& text) {
  const std::string sei = "\x06\x05\x20"s + std::string(corvalin::x264_message_id) + text + "\x80"s;
  return be(sei.size(), 4) + sei + be(2, 4) + "\x65\x88";
}

inline const std::string avcc = "\x01\x64\x00\x1f\xff\xe0\x00"s;  // 4-byte lengths, no sets

// A built file holding "options: ref=5" is found in its container.
inline void expect_found(const std::string& file, corvalin::Container container) {
  corvalin::MemorySource source(file);
  const corvalin::LocatedSettings located = corvalin::locate_settings(source);
  EXPECT_EQ(located.container, container);
  ASSERT_TRUE(located.message);
  EXPECT_EQ(located.message->text, "options: ref=5");
  EXPECT_EQ(file.substr(located.message->place.offset, corvalin::x264_message_id.size()),
            corvalin::x264_message_id);
}

}  // namespace built
}  // namespace locate_test
