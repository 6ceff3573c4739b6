/*
 * Splits entries into keys and values and places them in a table with one row per occurrence of a
 * key and one column per source. line_up does this in one pass, with a hash map from a key's
 * matching form to its rows; a row shows the key as it was first met. compare_entries lines up two
 * sources and takes each row's status from which cells are filled and whether their values are the
 * same setting.
 */
#include "core/compare.hpp"

#include <unordered_map>

#include "core/pane_entry.hpp"
#include "core/version_forms.hpp"

namespace corvalin {

std::optional<KeyedEntry> keyed_entry(std::string_view entry) {
  std::string_view written = pane_entry(entry);
  const std::size_t last = written.find_last_not_of(' ');
  if (last == std::string_view::npos) return std::nullopt;
  written = written.substr(0, last + 1);
  // Tested before the "=", which in such an entry stands inside the value:
  // "conformance-window-offsets right=0 bottom=0" would otherwise get the key
  // "conformance-window-offsets right".
  if (const std::size_t label = joined_label_size(written); label != 0) {
    return KeyedEntry{written.substr(0, label), written.substr(label + 1), written};
  }
  const std::size_t equals = written.find('=');
  if (equals != std::string_view::npos) {
    return KeyedEntry{written.substr(0, equals), written.substr(equals + 1), written};
  }
  constexpr std::string_view negation = "no-";
  if (written.size() > negation.size() && written.starts_with(negation)) {
    return KeyedEntry{written.substr(negation.size()), "no", written};
  }
  return KeyedEntry{written, "yes", written};
}

namespace {

// The rows of one key, one per occurrence, and how many of them the source
// being lined up has used so far (a stamp saves clearing the counts between
// sources).
struct KeyRows {
  std::vector<std::size_t> rows;
  // The index of the source plus one, so that the initial 0 matches no source and the first entry
  // of a key resets used.
  std::size_t source = 0;
  std::size_t used = 0;
};

}  // namespace

LinedUp line_up(std::span<const std::span<const std::string_view>> sources) {
  LinedUp result;
  result.sources = sources.size();
  std::size_t total = 0;
  for (const auto& source : sources) total += source.size();
  std::unordered_map<std::string_view, KeyRows> by_key;
  by_key.reserve(total);
  for (std::size_t s = 0; s < sources.size(); ++s) {
    for (std::string_view entry : sources[s]) {
      const std::optional<KeyedEntry> keyed = keyed_entry(entry);
      if (!keyed) continue;
      KeyRows& key_rows = by_key[matching_key(keyed->key)];
      if (key_rows.source != s + 1) {
        key_rows.source = s + 1;
        key_rows.used = 0;
      }
      // Every row of this key is taken by this source, so the occurrence needs a new one. With
      // "ref" twice in the first source and three times in the second, the second fills rows 0 and
      // 1 and adds a third.
      if (key_rows.used == key_rows.rows.size()) {
        key_rows.rows.push_back(result.keys.size());
        result.keys.push_back(keyed->key);
        // Adds one row of empty cells at the end; row-major order leaves the filled cells where
        // they are.
        result.cells.resize(result.keys.size() * result.sources);
      }
      const std::size_t row = key_rows.rows[key_rows.used++];
      result.cells[row * result.sources + s] = keyed;
    }
  }
  return result;
}

std::vector<CompareRow> compare_entries(std::span<const std::string_view> a,
                                        std::span<const std::string_view> b) {
  const std::span<const std::string_view> sources[] = {a, b};
  const LinedUp lined = line_up(sources);
  std::vector<CompareRow> rows;
  rows.reserve(lined.keys.size());
  for (std::size_t r = 0; r < lined.keys.size(); ++r) {
    const std::optional<KeyedEntry>& in_a = lined.cell(r, 0);
    const std::optional<KeyedEntry>& in_b = lined.cell(r, 1);
    CompareStatus status = CompareStatus::same;
    // A row is only made for an entry that then fills one of its cells, so a and b are never both
    // missing here, and the last branch has both values to compare.
    if (!in_b) {
      status = CompareStatus::only_a;
    } else if (!in_a) {
      status = CompareStatus::only_b;
    } else if (!same_setting(in_a->value, in_b->value)) {
      status = CompareStatus::changed;
    }
    rows.push_back({lined.keys[r], in_a, in_b, status});
  }
  return rows;
}

bool any_difference(std::span<const CompareRow> rows) {
  for (const CompareRow& row : rows) {
    if (row.status != CompareStatus::same) return true;
  }
  return false;
}

}  // namespace corvalin
