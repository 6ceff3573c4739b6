// Lining up the pane entries of two or more sources by their keys, and the
// comparison of two of them row by row. Keys and values are matched across
// encoder versions' forms (matching_key, same_setting: core/version_forms.hpp).
//
// Every view returned refers to the callers' entries; they must outlive it.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace corvalin {

// An entry as it takes part: key and value, and the entry as written.
struct KeyedEntry {
  std::string_view key;
  std::string_view value;
  std::string_view written;  // cut at its first byte 0, trailing spaces removed
};

// The entry cut at its first byte 0 and without its trailing spaces; then the
// key is what stands in front of the first "=" and the value what stands behind
// it. Without "=" the entry is a switch: "no-wpp" is key "wpp", value "no";
// "wpp" key "wpp", value "yes" ("no-" alone is key "no-", value "yes").
// nullopt for an entry that is empty or only spaces there.
// "zones=0,1,q=20 " -> {"zones", "0,1,q=20", "zones=0,1,q=20"}. The one entry
// with spaces inside (core/version_forms.hpp) has its label as key:
// "conformance-window-offsets right=0 bottom=0" -> key
// "conformance-window-offsets", value "right=0 bottom=0".
[[nodiscard]] std::optional<KeyedEntry> keyed_entry(std::string_view entry);

// The entries of several sources side by side, one row per key. A key that one
// source holds several times gives as many rows: the n-th occurrence of a key
// in each source meets the n-th in the others. Rows stand in the order their
// key (and occurrence) is first met, source by source: all of the first
// source's rows, then the second's new ones, and so on. Linear in the number
// of entries (keys are hashed) plus rows times sources for the cells.
struct LinedUp {
  std::size_t sources = 0;
  std::vector<std::string_view> keys;            // one per row
  std::vector<std::optional<KeyedEntry>> cells;  // row-major: keys.size() * sources
  [[nodiscard]] const std::optional<KeyedEntry>& cell(std::size_t row, std::size_t source) const {
    return cells[row * sources + source];
  }
};
[[nodiscard]] LinedUp line_up(std::span<const std::span<const std::string_view>> sources);

enum class CompareStatus { same, changed, only_a, only_b };

struct CompareRow {
  std::string_view key;
  std::optional<KeyedEntry> a;
  std::optional<KeyedEntry> b;
  CompareStatus status;
};

// The lined-up rows of a and b with their status: same or changed by
// same_setting of their values; only_a / only_b where one side lacks the key (or that
// occurrence of it). Rows in a's order, then b's keys that a lacks in b's
// order. Linear in the number of entries.
// {"ref=3 ", "no-wpp "} vs {"ref=5 ", "wpp "} -> ref changed, wpp changed.
[[nodiscard]] std::vector<CompareRow> compare_entries(std::span<const std::string_view> a,
                                                      std::span<const std::string_view> b);

// Whether any row is not same.
[[nodiscard]] bool any_difference(std::span<const CompareRow> rows);

}  // namespace corvalin
