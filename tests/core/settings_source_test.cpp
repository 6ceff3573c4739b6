#include "core/settings_source.hpp"

#include <gtest/gtest.h>

#include <string>

#include "core/io_error.hpp"

using namespace std::string_literals;
using corvalin::SettingsSource;

namespace {
const std::string fixtures = CORVALIN_FIXTURES;
}

TEST(ReadSettings, KeepsReadfsTextWheneverItHoldsTheMarker) {
  for (const char* name : {"x264-medium.264", "x265-default.265", "x264-medium.mp4"}) {
    SCOPED_TRACE(name);
    const std::string path = fixtures + "/" + name;
    const corvalin::FileSettings settings = corvalin::read_settings(path);
    EXPECT_EQ(settings.text, corvalin::readf(path));
    EXPECT_EQ(settings.source.place, SettingsSource::Place::fixed_place);
  }
}

TEST(ReadSettings, FallsBackOnReadfsTextWhenNoMessageIsFound) {
  for (const char* name : {"x265-noinfo.265", "x265-noinfo.mkv", "x265-noinfo.ts"}) {
    SCOPED_TRACE(name);
    const std::string path = fixtures + "/" + name;
    const corvalin::FileSettings settings = corvalin::read_settings(path);
    EXPECT_EQ(settings.text, corvalin::readf(path));
    EXPECT_EQ(settings.source.place, SettingsSource::Place::not_found);
  }
}

TEST(ReadSettings, InMemoryBytesFollowTheSameRules) {
  const std::string message =
      "\0\0\1\x06\x05\x20"s + std::string(corvalin::x264_message_id) + "x264 - options: a=1\0\x80"s;
  const struct {
    const char* name;
    std::string bytes;
    std::string text;
    SettingsSource::Place place;
  } cases[] = {
      {"empty", "", "", SettingsSource::Place::not_found},
      {"marker at the fixed place wins", std::string(107, '\1') + "options: b=2\x80" + message,
       "options: b=2", SettingsSource::Place::fixed_place},
      {"text without 0x80 up to the end", std::string(107, '\1') + "\xfe\0xy"s, "\xfe\0xy"s,
       SettingsSource::Place::not_found},
      {"message behind a short fixed-place text", message, "x264 - options: a=1\0"s,
       SettingsSource::Place::located},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    corvalin::MemorySource source(row.bytes);
    const corvalin::FileSettings settings = corvalin::read_settings(source);
    EXPECT_EQ(settings.text, row.text);
    EXPECT_EQ(settings.source.place, row.place);
  }
}

TEST(ReadSettings, FailsAsReadfFails) {
  for (const std::string& path :
       {fixtures + "/missing.264", fixtures + "/no/such/folder.264", fixtures}) {
    SCOPED_TRACE(path);
    int readf_code = 0;
    try {
      (void)corvalin::readf(path);
    } catch (const corvalin::IoError& error) {
      readf_code = error.code();
    }
    ASSERT_NE(readf_code, 0);
    try {
      (void)corvalin::read_settings(path);
      ADD_FAILURE() << "no IoError";
    } catch (const corvalin::IoError& error) {
      EXPECT_EQ(error.code(), readf_code);
    }
  }
}

TEST(DescribeSource, SaysWhereTheTextCameFrom) {
  const struct {
    const char* name;
    SettingsSource source;
    const char* line;
  } cases[] = {
      {"fixed place", {}, "fixed place, byte 107"},
      {"located",
       {SettingsSource::Place::located, corvalin::Container::m2ts, corvalin::Encoder::x265, 713},
       "x265 settings message in M2TS at byte 713"},
      {"not found",
       {SettingsSource::Place::not_found, corvalin::Container::matroska, corvalin::Encoder::x264,
        107},
       "no settings message found in Matroska; fixed place, byte 107"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(corvalin::describe_source(row.source), row.line);
  }
}
