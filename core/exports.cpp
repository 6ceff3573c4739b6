#include "core/exports.hpp"

#include <algorithm>
#include <cstring>

#include "core/cell_guard.hpp"
#include "core/large_buffer.hpp"
#include "core/text_ops.hpp"

namespace corvalin {
namespace {

enum class Format { excel, param };

constexpr std::size_t npos = std::string_view::npos;

// Name and value of an entry by the table of positions e (first "=") and s
// (first space), with an entry that has no space taken as ending in one: that
// space exists only as `value_then_space`.
struct Row {
  std::string_view name;
  std::string_view value;
  bool value_then_space = false;
};

Row split_entry(std::string_view entry, Format format) {
  const std::size_t space = entry.find(' ');
  const bool padded = space == npos;
  const std::size_t s = padded ? entry.size() : space;  // 0-based, in the padded entry
  const std::size_t e = entry.find('=');
  if (e == npos) return {entry.substr(0, s), format == Format::excel ? " " : ""};
  // text_mid (entry, e + 2, count) in 1-based terms: from the byte behind the
  // "=", s + 1 bytes for excel and s for param, cut at the padded end.
  const std::size_t count = format == Format::excel ? s + 1 : s;
  const std::size_t padded_size = entry.size() + (padded ? 1 : 0);
  const std::size_t take = std::min(count, padded_size - (e + 1));
  const bool reaches_pad = padded && e + 1 + take > entry.size();
  return {entry.substr(0, e), entry.substr(e + 1, take - (reaches_pad ? 1 : 0)), reaches_pad};
}

// A row or piece is at most 3 bytes longer than its entry (the pad space and
// two separators; "--" and " " of a piece replace the "=" or space), a row
// also its cells' guards, so one allocation of this size holds the whole
// text and nothing is copied twice.
// Writing through a pointer rather than appending: appends measured 25-30%
// slower on large panes (bench/core_bench.cpp).
template <typename Extra>
std::size_t size_bound(std::span<const std::string_view> entries, Extra extra) {
  std::size_t total = 0;
  for (std::string_view entry : entries) total += entry.size() + 3 + extra(entry);
  return total;
}

char* put(char* out, std::string_view bytes) {
  std::memcpy(out, bytes.data(), bytes.size());
  return out + bytes.size();
}

template <typename Write, typename Extra>
std::string build(std::span<const std::string_view> entries, Write write, Extra extra) {
  const std::size_t bound = size_bound(entries, extra);
  std::string result;
  reserve_large(result, bound);
  result.resize(bound);
  char* out = result.data();
  for (std::string_view entry : entries) out = write(out, entry);
  result.resize(static_cast<std::size_t>(out - result.data()));
  return result;
}

}  // namespace

std::string items_as_text(std::span<const std::string_view> entries) {
  return lines_to_text(entries);
}

std::string items_as_excel(std::span<const std::string_view> entries) {
  return build(
      entries,
      [](char* out, std::string_view entry) {
        const Row row = split_entry(entry, Format::excel);
        out = write_guarded(out, row.name);
        *out++ = '\t';
        // Spaces behind a number leave it one: the pad space changes nothing.
        out = write_guarded(out, row.value);
        if (row.value_then_space) *out++ = ' ';
        *out++ = '\r';
        return out;
      },
      // Name and value are parts of the entry, so their breaks are its.
      [](std::string_view entry) { return guarded_size_bound(entry) - entry.size() + 1; });
}

std::string items_as_param(std::span<const std::string_view> entries) {
  return build(
      entries,
      [](char* out, std::string_view entry) {
        // A piece per word: a command line carries no space inside a value,
        // and a paste joins the words of x265's conformance-window-offsets
        // back into their entry as it joins them in a stream.
        std::size_t from = 0;
        do {
          const std::size_t space = entry.find(' ', from);
          const std::size_t end = space == npos ? entry.size() : space + 1;
          const Row row = split_entry(entry.substr(from, end - from), Format::param);
          *out++ = '-';
          *out++ = '-';
          out = put(out, row.name);
          *out++ = ' ';
          out = put(out, row.value);
          if (row.value_then_space) *out++ = ' ';
          from = end;
        } while (from < entry.size());
        return out;
      },
      // Each word after the first adds its "--" and a space in place of none.
      [](std::string_view entry) {
        const auto spaces = static_cast<std::size_t>(std::count(entry.begin(), entry.end(), ' '));
        return 3 * spaces;
      });
}

}  // namespace corvalin
