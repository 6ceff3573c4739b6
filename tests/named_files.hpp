// Test support: file names in several scripts, and a path past the 260
// characters of the old Windows limit, for the tests that load them.
#pragma once

#include <string>
#include <vector>

namespace corvalin_test {

struct NamedFile {
  const char* name;
  std::string folder;  // under the test's scratch folder, "" for none
  std::string file;
};

// The rows, with folders joined by `separator`.
inline std::vector<NamedFile> named_files_with(char separator) {
  const std::string deep(60, 'd');
  const std::string sep(1, separator);
  return {
      {"cyrillic", "", "\xD0\x9A\xD0\xBB\xD0\xB8\xD0\xBF.264"},
      {"greek", "", "\xCE\xB2\xCE\xAF\xCE\xBD\xCF\x84\xCE\xB5\xCE\xBF.264"},
      {"japanese", "", "\xE5\x8B\x95\xE7\x94\xBB \xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88.264"},
      {"emoji outside the basic plane", "", "clip \xF0\x9F\x8E\xAC.264"},
      {"path past 260 characters",
       deep + sep + deep + sep + deep + sep + deep + sep +
           "\xD0\xBF\xD0\xB0\xD0\xBF\xD0\xBA\xD0\xB0",
       std::string(40, 'f') + ".264"},
  };
}

}  // namespace corvalin_test
