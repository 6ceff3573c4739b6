/*
 * Writes a row's cells as one JSON object, matching cells to names by position: the fixed columns
 * first, then the keys in a nested object. Each cell written goes through append_cell, which picks
 * null, a number or a string.
 */
#include "core/sheet_json.hpp"

#include <algorithm>
#include <string_view>

#include "core/json_writer.hpp"
#include "core/sheet.hpp"

namespace corvalin {
namespace {

// out must be the string that object writes to, since null and numbers are appended to it directly
// behind the key.
void append_cell(json::Object& object, std::string& out, std::string_view name,
                 const std::string& cell, bool numeric) {
  if (cell.empty()) {
    object.key(name);
    out += "null";
  } else if (numeric && cell.size() < 19 &&
             cell.find_first_not_of("0123456789") == std::string::npos) {
    // A JSON number has no leading zeros.
    const std::size_t digits = std::min(cell.find_first_not_of('0'), cell.size() - 1);
    // At most 18 digits get here, which a signed 64-bit integer holds. "007" is written as 7, and
    // "000" as 0 because the min keeps the last digit.
    object.key(name);
    out.append(cell, digits);
  } else {
    object.string(name, cell);
  }
}

}  // namespace

std::string sheet_json_row(const std::vector<std::string>& cells,
                           const std::vector<std::string>& keys) {
  static const std::vector<SheetColumn> fixed = sheet_columns({});
  std::string row;
  json::Object object(row);
  for (std::size_t i = 0; i < fixed.size(); ++i) {
    append_cell(object, row, fixed[i].name, cells[i], fixed[i].numeric);
  }
  if (!keys.empty()) {
    object.key("keys");
    json::Object key_cells(row);
    for (std::size_t i = 0; i < keys.size(); ++i) {
      // A key given twice is one name of the object, as a JSON reader keeps it.
      if (std::find(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(i), keys[i]) !=
          keys.begin() + static_cast<std::ptrdiff_t>(i)) {
        // Nothing is lost: sheet_row gives both columns the same value.
        continue;
      }
      append_cell(key_cells, row, keys[i], cells[fixed.size() + i], false);
    }
    key_cells.close();
  }
  object.close();
  row += '\n';
  return row;
}

}  // namespace corvalin
