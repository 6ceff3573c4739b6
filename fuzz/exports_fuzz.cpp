// The three exports on the right pane's entries. The first byte picks the
// entries: even, the pane entries of the rest parsed as a settings text (what
// the window exports); odd, the rest cut at every LF (any text, spaces inside
// included, which the exports accept as well).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/exports.hpp"
#include "core/pane_entry.hpp"
#include "fuzz/fuzz_check.hpp"
#include "fuzz/parse_properties.hpp"
#include "fuzz/reference.hpp"

namespace {

// Name and value of a pane entry (no space but at its end), found without the
// exports' position arithmetic; an entry without its space counts as having one.
struct Row {
  std::string_view name;
  std::string_view value;  // through the trailing space; empty without "="
};

Row row_of(std::string_view entry, std::string& padded) {
  if (entry.empty() || entry.back() != ' ') {
    padded.assign(entry);
    padded.push_back(' ');
    entry = padded;
  }
  const std::size_t equals = entry.find('=');
  if (equals == std::string_view::npos) return {entry.substr(0, entry.size() - 1), {}};
  return {entry.substr(0, equals), entry.substr(equals + 1)};
}

// Walks `text` and checks that it is exactly the pieces that `piece` writes.
template <typename Piece>
void check_walk(std::string_view text, const std::vector<std::string_view>& entries, Piece piece) {
  std::size_t at = 0;
  std::string expected;
  for (std::string_view entry : entries) {
    expected.clear();
    piece(entry, expected);
    FUZZ_CHECK(text.compare(at, expected.size(), expected) == 0);
    at += expected.size();
  }
  FUZZ_CHECK(at == text.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool pane_entries = data[0] % 2 == 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);

  corvalin::ParsedSettings parsed;
  std::vector<std::string_view> entries;
  if (pane_entries) {
    parsed = corvalin::fuzz::checked_parse(rest);
    for (std::size_t i = 0; i < parsed.items.size(); ++i) {
      entries.push_back(corvalin::pane_entry(parsed.items[i]));
    }
  } else {
    for (std::size_t begin = 0; begin <= rest.size();) {
      const std::size_t end = std::min(rest.find('\n', begin), rest.size());
      entries.push_back(rest.substr(begin, end - begin));
      begin = end + 1;
    }
  }

  const std::string text = corvalin::items_as_text(entries);
  const std::string excel = corvalin::items_as_excel(entries);
  const std::string param = corvalin::items_as_param(entries);

  check_walk(text, entries, [](std::string_view entry, std::string& out) {
    out.append(entry);
    out.append("\r\n");
  });

  if (pane_entries) {
    std::string padded;
    check_walk(excel, entries, [&padded](std::string_view entry, std::string& out) {
      const Row row = row_of(entry, padded);
      out.append(corvalin::reference::guarded(std::string(row.name)));
      out.push_back('\t');
      out.append(corvalin::reference::guarded(std::string(row.value.empty() ? " " : row.value)));
      out.push_back('\r');
    });
    check_walk(param, entries, [&padded](std::string_view entry, std::string& out) {
      const Row row = row_of(entry, padded);
      out.append("--");
      out.append(row.name);
      out.push_back(' ');
      out.append(row.value);
    });
    // Each row adds one CR to those its entry brings.
    const auto crs = [](std::string_view s) { return std::count(s.begin(), s.end(), '\r'); };
    std::ptrdiff_t entry_crs = 0;
    std::ptrdiff_t with_value = 0;
    for (std::string_view entry : entries) {
      entry_crs += crs(entry);
      with_value += entry.find('=') != std::string_view::npos;
    }
    FUZZ_CHECK(crs(excel) == static_cast<std::ptrdiff_t>(entries.size()) + entry_crs);
    // One space ends each piece's name, one more each value.
    FUZZ_CHECK(std::count(param.begin(), param.end(), ' ') ==
               static_cast<std::ptrdiff_t>(entries.size()) + with_value);
  }

  if (rest.size() <= corvalin::fuzz::reference_limit) {
    const std::vector<std::string> copies(entries.begin(), entries.end());
    FUZZ_CHECK(text == corvalin::reference::items_as_text(copies));
    FUZZ_CHECK(excel == corvalin::reference::items_as_excel(copies));
    FUZZ_CHECK(param == corvalin::reference::items_as_param(copies));
  }
  return 0;
}
