#include "core/sheet_view.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using Rows = std::vector<std::vector<std::string>>;
using Order = std::vector<std::size_t>;

// name, changed (numeric), preset
const std::vector<corvalin::SheetColumn> columns = {
    {"path", false}, {"changed", true}, {"preset", false}};

const Rows rows = {
    {"a.264", "10", "slow"},
    {"B.264", "9", "Medium"},
    {"c\xe9\x00.mkv"s, "", "fast"},
    {"d.264", "0009", "medium"},
    {"e\x80.ts", "123456789012345678901234", "veryslow"},
};

struct Case {
  const char* name;
  corvalin::SheetViewState state;
  Order shown;
};

TEST(SheetView, FilterThenSortKeepsTheRowsAsShown) {
  const std::vector<Case> cases = {
      {"no filter, no sort: the rows' order", {"", -1, true}, {0, 1, 2, 3, 4}},
      {"filter matches letters in either case", {"MEDIUM", -1, true}, {1, 3}},
      {"filter matches any column", {"slow", -1, true}, {0, 4}},
      {"filter with bytes 0 and 0xE9", {"\xe9\x00"s, -1, true}, {2}},
      {"filter with byte 0x80", {"\x80", -1, true}, {4}},
      {"filter matching nothing", {"x265", -1, true}, {}},
      {"numbers by value, leading zeros, huge, ties in order, empty last",
       {"", 1, true},
       {1, 3, 0, 4, 2}},
      {"numbers descending, empty still last", {"", 1, false}, {4, 0, 1, 3, 2}},
      {"text by bytes", {"", 0, true}, {1, 0, 2, 3, 4}},
      {"filter and sort together", {"4", 2, true}, {1, 3, 0, 4}},
      {"a column past the cells sorts nothing", {"", 7, true}, {0, 1, 2, 3, 4}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(corvalin::sheet_view(rows, columns, row.state), row.shown);
  }
}

}  // namespace
