// The EBML elements of Matroska and WebM, as the locator's Matroska walker and
// its tag reader read them. Internal to core/.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/locate_detail.hpp"

namespace corvalin::detail {

struct Element {
  std::uint32_t id = 0;
  std::uint64_t begin = 0;  // the payload, behind the header
  std::uint64_t end = 0;    // clipped to the parent; the parent's end for an unknown size
  bool unknown_size = false;
};

// A variable-length number: its length in bytes from the leading zero bits of
// the first byte (0 when the byte is 0 or the length exceeds max_length).
inline std::size_t vint_length(unsigned char first, std::size_t max_length) {
  std::size_t length = 1;
  for (unsigned char mask = 0x80; mask != 0 && (first & mask) == 0; mask >>= 1) ++length;
  return length <= max_length ? length : 0;
}

// An element header in bytes read at the element's start.
inline std::optional<Element> parse_header(std::string_view bytes, std::uint64_t at,
                                           std::uint64_t end) {
  if (bytes.empty()) return std::nullopt;
  const std::size_t id_length = vint_length(static_cast<unsigned char>(bytes[0]), 4);
  if (id_length == 0 || bytes.size() <= id_length) return std::nullopt;
  const std::size_t size_length = vint_length(static_cast<unsigned char>(bytes[id_length]), 8);
  if (size_length == 0 || bytes.size() < id_length + size_length) return std::nullopt;
  Element element;
  element.id = static_cast<std::uint32_t>(big_endian(bytes, id_length));
  const std::uint64_t marker = std::uint64_t{1} << (7 * size_length);
  const std::uint64_t size = big_endian(bytes.substr(id_length), size_length) & (marker - 1);
  const std::uint64_t header = id_length + size_length;
  if (header > end - at) return std::nullopt;
  element.begin = at + header;
  element.unknown_size = size == marker - 1;
  element.end = element.unknown_size || size > end - element.begin ? end : element.begin + size;
  return element;
}

class EbmlWalker {
 public:
  explicit EbmlWalker(SourceReader& reader) : reader_(reader) {}

  std::optional<Element> element_at(std::uint64_t at, std::uint64_t end) {
    if (at >= end || !reader_.step()) return std::nullopt;
    return parse_header(reader_.read(at, 12), at, end);
  }

  std::uint64_t unsigned_value(const Element& element) {
    return big_endian(
        reader_.read(element.begin, std::min<std::uint64_t>(8, element.end - element.begin)), 8);
  }

  std::string_view string_value(const Element& element, std::size_t limit = 64) {
    return reader_.read(element.begin, std::min<std::uint64_t>(limit, element.end - element.begin));
  }

  SourceReader& reader() { return reader_; }

 private:
  SourceReader& reader_;
};

inline constexpr std::uint32_t tags_id = 0x1254C367;

// What the walk of a segment notes for the tags: where they stand, which
// tracks they may name, and the names the file gives its writer.
struct MatroskaNotes {
  Element segment;
  std::optional<Element> tags;            // met on the walk
  std::vector<std::uint64_t> seek_tags;   // Tags positions the SeekHeads give
  std::vector<std::uint64_t> seek_heads;  // further SeekHeads they point to
  std::uint64_t video_uid = 0;
  std::string video_codec_id;  // "V_AV1"
  std::string codec_id;        // the last track's, when there is no video
  std::vector<std::pair<std::uint64_t, std::uint64_t>> other_uids;  // uid, track type
  std::string writing_app;
  static constexpr std::size_t uid_limit = 64;
};

// Info's WritingApp.
void read_info(EbmlWalker& walker, const Element& info, MatroskaNotes& notes);
// The positions of Tags (and of further SeekHeads) that a SeekHead lists.
void read_seek_head(EbmlWalker& walker, const Element& seek_head, MatroskaNotes& notes);

// The settings in an ENCODER_SETTINGS or ENCODER_OPTIONS tag, global or on the
// video track, else on another track (said so); notes in the reader the name
// of the encoder (the video track's ENCODER tag, else WritingApp) and the codec.
[[nodiscard]] std::optional<SettingsMessage> search_tags(EbmlWalker& walker, MatroskaNotes& notes);

}  // namespace corvalin::detail
