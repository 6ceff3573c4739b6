#include "core/dropped_file_name.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

TEST(DroppedFileName, KeepsOnlyTheLastPathComponent) {
  const struct {
    const char* name;
    std::string path;
    std::string expected;
  } cases[] = {
      {"windows path", "C:\\clips\\a.264", "a.264"},
      {"drive colon", "C:a.265", "a.265"},
      {"bare name", "a.264", "a.264"},
      {"ends in backslash", "C:\\clips\\", ""},
      {"high bytes and byte 0 kept", "C:\\\xe9t\xe9\0.264"s, "\xe9t\xe9\0.264"s},
#ifndef _WIN32
      {"posix path", "/home/u/clips/a.264", "a.264"},
      {"backslash inside a posix name", "/home/u/a\\b.264", "b.264"},
      {"ends in slash", "/home/u/", ""},
#endif
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(corvalin::dropped_file_name(row.path), row.expected);
  }
}
