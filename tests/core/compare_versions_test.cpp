#include "core/compare_versions.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/loaded_settings.hpp"

// The fixtures hold the options alone; the header in front names the version.
TEST(CompareVersions, NamesTheKeysOnlyOneVersionWrites) {
  const auto with_header = [](const char* header, const std::string& name) {
    std::ifstream in(std::string(CORVALIN_FIXTURES) + "/explain/" + name, std::ios::binary);
    corvalin::LoadedSettings loaded = corvalin::load_paste(
        std::string(header) + "options: " + std::string(std::istreambuf_iterator<char>(in), {}));
    loaded.list_entries();
    return loaded;
  };
  const corvalin::LoadedSettings old_one =
      with_header("x265 (build 199) - 3.5:[Linux] - ", "x265-3.5-medium.txt");
  const corvalin::LoadedSettings new_one =
      with_header("x265 (build 209) - 3.6:[Linux] - ", "x265-3.6-medium.txt");
  const auto a = old_one.entries();
  const auto b = new_one.entries();
  const auto rows = corvalin::compare_entries(a, b);
  EXPECT_EQ(corvalin::version_notes(rows, old_one.explanation(), new_one.explanation()),
            (std::vector<std::string>{
                "hist-threshold: x265 3.5 writes it, x265 3.6 does not",
                "eob: x265 3.6 writes it, x265 3.5 does not",
                "eos: x265 3.6 writes it, x265 3.5 does not",
                "mcstf: x265 3.6 writes it, x265 3.5 does not",
                "sbrc: x265 3.6 writes it, x265 3.5 does not",
            }));
  // One version against itself: a key one side lacks was left out, not unknown.
  const std::vector<std::string_view> fewer(a.begin() + 1, a.end());
  EXPECT_TRUE(corvalin::version_notes(corvalin::compare_entries(a, fewer), old_one.explanation(),
                                      old_one.explanation())
                  .empty());
}
