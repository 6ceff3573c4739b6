#include "core/sheet_json.hpp"

#include <algorithm>

#include "core/json_writer.hpp"
#include "core/sheet.hpp"

namespace corvalin {
namespace {

void append_cell(std::string& out, const std::string& cell, bool numeric) {
  if (cell.empty()) {
    out += "null";
  } else if (numeric && cell.size() < 19 &&
             cell.find_first_not_of("0123456789") == std::string::npos) {
    // A JSON number has no leading zeros.
    const std::size_t digits = std::min(cell.find_first_not_of('0'), cell.size() - 1);
    out.append(cell, digits);
  } else {
    json::append_string(out, cell);
  }
}

}  // namespace

std::string sheet_json_row(const std::vector<std::string>& cells,
                           const std::vector<std::string>& keys) {
  static const std::vector<SheetColumn> fixed = sheet_columns({});
  std::string object = "{";
  for (std::size_t i = 0; i < fixed.size(); ++i) {
    json::append_key(object, fixed[i].name, i == 0);
    append_cell(object, cells[i], fixed[i].numeric);
  }
  if (!keys.empty()) {
    json::append_key(object, "keys");
    object += '{';
    for (std::size_t i = 0; i < keys.size(); ++i) {
      // A key given twice is one name of the object, as a JSON reader keeps it.
      if (std::find(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(i), keys[i]) !=
          keys.begin() + static_cast<std::ptrdiff_t>(i)) {
        continue;
      }
      json::append_key(object, keys[i], i == 0);
      append_cell(object, cells[fixed.size() + i], false);
    }
    object += '}';
  }
  object += "}\n";
  return object;
}

}  // namespace corvalin
