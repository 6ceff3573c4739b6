#include "core/parse.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "core/large_buffer.hpp"
#include "core/pane_entry.hpp"
#include "core/text_ops.hpp"
#include "core/word_scan.hpp"

namespace corvalin {

std::vector<std::string_view> ParameterItems::views() const {
  std::vector<std::string_view> out;
  out.reserve(size());
  for (std::size_t i = 0; i < size(); ++i) out.push_back((*this)[i]);
  return out;
}

std::vector<std::string> ParameterItems::strings() const {
  std::vector<std::string> out;
  out.reserve(size());
  for (std::size_t i = 0; i < size(); ++i) out.emplace_back((*this)[i]);
  return out;
}

namespace {

constexpr std::size_t npos = std::string_view::npos;

// Index behind the first options_marker, npos without one. The search stops at
// each colon, which parameters seldom hold, rather than at each "o" or space; a
// marker has one colon, so the first colon that completes one is the leftmost.
std::size_t behind_marker(std::string_view text) {
  constexpr std::size_t colon = options_marker.find(':');
  constexpr std::string_view head = options_marker.substr(0, colon);
  static_assert(options_marker.substr(colon) == ": ");
  const char* base = text.data();
  for (std::size_t from = colon; from + 1 < text.size();) {
    const auto* hit =
        static_cast<const char*>(std::memchr(base + from, ':', text.size() - 1 - from));
    if (hit == nullptr) break;
    const auto at = static_cast<std::size_t>(hit - base);
    if (base[at + 1] == ' ' && text.substr(at - colon, colon) == head) return at + 2;
    from = at + 1;
  }
  return npos;
}

// Index of the first piece that is the lone byte 0x80, npos when none is.
std::size_t lone_stop_byte(std::string_view part) {
  const char* base = part.data();
  for (std::size_t from = 0; from < part.size();) {
    const auto* hit =
        static_cast<const char*>(std::memchr(base + from, '\x80', part.size() - from));
    if (hit == nullptr) break;
    const auto at = static_cast<std::size_t>(hit - base);
    if ((at == 0 || base[at - 1] == ' ') && (at + 1 == part.size() || base[at + 1] == ' ')) {
      return at;
    }
    from = at + 1;
  }
  return npos;
}

// The split looks at 64 bytes at a time: one bit per byte that is a space,
// found 8 bytes at a time, then the bits turned into item ends without a
// branch per item.
constexpr std::size_t block = 64;
constexpr std::size_t ends_per_round = 8;

std::uint64_t space_high_bits(const char* p) {
  return word_scan::equal_bytes(word_scan::load(p), ' ');
}

// Bit i set where p[i] is a space, for i below 64.
std::uint64_t space_bits(const char* p) {
  std::uint64_t bits = 0;
  for (std::size_t w = 0; w < block / 8; ++w) {
    // Gathers the eight high bits into one byte, byte k's into bit k.
    const std::uint64_t gathered =
        ((space_high_bits(p + 8 * w) >> 7) * 0x0102040810204080ull) >> 56;
    bits |= gathered << (8 * w);
  }
  return bits;
}

// Writes the item end (index + 1) of every space that `bits` marks, `first`
// being the index of bit 0. Writes 8 slots at least, so `out` needs that much
// room beyond the ends it receives.
std::size_t* put_ends(std::uint64_t bits, std::size_t first, std::size_t* out) {
  const auto found = static_cast<std::size_t>(std::popcount(bits));
  for (std::size_t done = 0; done < found; done += ends_per_round) {
    for (std::size_t k = 0; k < ends_per_round; ++k) {
      out[done + k] = first + static_cast<std::size_t>(std::countr_zero(bits)) + 1;
      bits &= bits - 1;
    }
  }
  return out + found;
}

// The item ends of `bytes`: one behind each space, in order.
std::vector<std::size_t> item_ends(std::string_view bytes) {
  const char* base = bytes.data();
  const std::size_t whole = word_scan::available ? bytes.size() - bytes.size() % block : 0;
  std::size_t count = 0;
  for (std::size_t at = 0; at < whole; at += 8) {
    count += static_cast<std::size_t>(std::popcount(space_high_bits(base + at)));
  }
  count += static_cast<std::size_t>(std::count(base + whole, base + bytes.size(), ' '));

  std::vector<std::size_t> ends;
  reserve_large(ends, count + ends_per_round);
  ends.resize(count + ends_per_round);
  std::size_t* out = ends.data();
  for (std::size_t at = 0; at < whole; at += block) out = put_ends(space_bits(base + at), at, out);
  for (std::size_t at = whole; at < bytes.size(); ++at) {
    *out = at + 1;
    out += base[at] == ' ';
  }
  ends.resize(count);
  return ends;
}

// Both overloads: `owned`, when given, holds the settings text and becomes
// the items' buffer in place of a copy.
ParsedSettings split(std::string_view settings_text, std::string* owned) {
  const SettingsLayout layout = settings_layout(settings_text);
  ParsedSettings result;
  const std::string_view shown = settings_text.substr(layout.part, layout.shown_end - layout.part);
  reserve_large(result.display, shown.size() + 1);
  result.display.append(shown);
  result.display.push_back(' ');

  const std::size_t kept = layout.items_end - layout.part;
  std::string bytes;
  if (owned != nullptr) {
    bytes = std::move(*owned);
    bytes.resize(layout.items_end);
    bytes.erase(0, layout.part);
  } else {
    reserve_large(bytes, kept + 1);
    bytes.append(settings_text.substr(layout.part, kept));
  }
  if (layout.space_appended) bytes.push_back(' ');
  std::vector<std::size_t> ends = item_ends(bytes);
  result.items = ParameterItems(std::move(bytes), std::move(ends));
  return result;
}

}  // namespace

SettingsLayout settings_layout(std::string_view settings_text) {
  const std::size_t marker_end = behind_marker(settings_text);
  const std::size_t cut =
      marker_end != npos ? marker_end : std::min(settings_text.size(), cut_without_marker);
  const std::string_view part = settings_text.substr(cut);
  const std::string_view shown = text_trim_right(up_to_byte_zero(part));
  // Each item is a piece of the part and the space behind it, the last piece
  // taking an appended space; so the items are consecutive slices of the part
  // (plus that space), up to the piece that is a lone 0x80, whose own
  // leading space already ends the item in front of it.
  const std::size_t stop = lone_stop_byte(part);
  return {cut, cut + shown.size(), cut + (stop == npos ? part.size() : stop), stop == npos};
}

ParsedSettings parse(std::string_view settings_text) {
  return split(settings_text, nullptr);
}

ParsedSettings detail::parse_owned(std::string&& settings_text) {
  return split(settings_text, &settings_text);
}

}  // namespace corvalin
