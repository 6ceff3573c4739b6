/*
 * Checks that dropped_file_name returns what follows the last byte of a path that is in a given
 * set of separators. The caller chooses the set, so a slash stays in a Windows name and a colon or
 * backslash in a Linux one. A second test ties the Windows set to file_name_part, so that the two
 * functions give the same name.
 */
#include "core/dropped_file_name.hpp"

#include <gtest/gtest.h>

#include <string>

#include "core/text_ops.hpp"

using namespace std::string_literals;

TEST(DroppedFileName, KeepsWhatFollowsTheLastSeparator) {
  const std::string windows = "\\:";
  const std::string linux = "/";
  const struct {
    const char* name;
    // Owned strings keep byte 0, which must not end the name.
    std::string path;
    std::string separators;
    std::string expected;
  } cases[] = {
      {"windows path", "C:\\clips\\a.264", windows, "a.264"},
      {"drive colon", "C:a.265", windows, "a.265"},
      {"bare name", "a.264", windows, "a.264"},
      {"ends in backslash", "C:\\clips\\", windows, ""},
      {"high bytes and byte 0 kept", "C:\\\xe9t\xe9\0.264"s, windows, "\xe9t\xe9\0.264"s},
      {"slash is a name byte on windows", "C:\\x/a.264", windows, "x/a.264"},
      {"linux path", "/home/u/clips/a.264", linux, "a.264"},
      {"colon inside a linux name", "/home/u/capture 12:30.264", linux, "capture 12:30.264"},
      {"backslash inside a linux name", "/home/u/a\\b.264", linux, "a\\b.264"},
      {"utf-8 name", "/v/clip \xC3\xA9t\xC3\xA9.hevc", linux, "clip \xC3\xA9t\xC3\xA9.hevc"},
      {"ends in slash", "/home/u/", linux, ""},
      {"empty path", "", linux, ""},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(corvalin::dropped_file_name(row.path, row.separators), row.expected);
  }
}

TEST(DroppedFileName, WindowsSeparatorsAreThoseOfFileNamePart) {
  // Covers each separator, both mixed, none and an empty path; "a:b\c:d" gives "d" because the
  // last separator wins, whichever it is.
  for (const std::string path : {"C:\\a\\b.264", "C:b.264", "x/y.264", "a:b\\c:d", ""}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(corvalin::dropped_file_name(path, "\\:"), corvalin::file_name_part(path));
  }
}
