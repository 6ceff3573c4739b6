// A sheet's row as JSON (corvalin-cli --sheet --format json): one object per
// line, so that a reader can take the rows one by one.
#pragma once

#include <string>
#include <vector>

namespace corvalin {

// One row of sheet_row(…, keys) as a JSON object and LF: the columns by
// name, numbers where a numeric column holds a whole number, null for an
// empty cell; the keys' columns inside "keys", a key given twice once.
// Bytes as json_writer writes them.
[[nodiscard]] std::string sheet_json_row(const std::vector<std::string>& cells,
                                         const std::vector<std::string>& keys);

}  // namespace corvalin
