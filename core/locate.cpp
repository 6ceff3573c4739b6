#include "core/locate.hpp"

#include <array>

#include "core/locate_detail.hpp"

namespace corvalin {
namespace detail {
namespace {

struct Kind {
  Container container = Container::unknown;
  std::size_t packet_size = 0;
  std::size_t first_sync = 0;
};

// MPEG-TS packets are 188 bytes; M2TS puts a 4-byte time stamp in front of
// each. A corrupt packet at the start must not hide the stream, so most of the
// first packets carrying the sync byte is enough.
bool looks_like_ts(std::string_view head, std::size_t packet_size, std::size_t first_sync) {
  int checked = 0;
  int synced = 0;
  for (std::size_t at = first_sync; at < head.size() && checked < 8; at += packet_size) {
    ++checked;
    synced += head[at] == '\x47';
  }
  return checked > 0 && synced * 2 > checked && (synced >= 2 || checked == 1);
}

bool starts_with_start_code(std::string_view head) {
  std::size_t zeros = 0;
  while (zeros < head.size() && head[zeros] == '\0') ++zeros;
  return zeros >= 2 && zeros < head.size() && head[zeros] == '\x01';
}

Kind kind_of(std::string_view head) {
  if (head.substr(0, 4) == "\x1a\x45\xdf\xa3") {
    return {is_webm(head) ? Container::webm : Container::matroska};
  }
  if (head.substr(0, 4) == "RIFF" && slice(head, 8, 4) == "AVI ") return {Container::avi};
  static constexpr std::array<std::string_view, 10> mp4_boxes{
      "ftyp", "moov", "mdat", "free", "skip", "wide", "pnot", "styp", "sidx", "moof"};
  for (const std::string_view box : mp4_boxes) {
    if (slice(head, 4, 4) == box) return {Container::mp4};
  }
  // A program stream's pack header; its PES packets carry the video's start
  // codes as they are, so it is searched as a raw stream is.
  if (head.substr(0, 4) == std::string_view("\0\0\1\xba", 4)) return {Container::mpeg_ps};
  if (starts_with_start_code(head)) return {Container::raw_stream};
  if (looks_like_ts(head, 188, 0)) return {Container::mpeg_ts, 188, 0};
  if (looks_like_ts(head, 192, 4)) return {Container::m2ts, 192, 4};
  return {};
}

}  // namespace

LocatedSettings locate_settings(SourceReader& reader) {
  const Kind kind = kind_of(reader.head());
  LocatedSettings result;
  result.container = kind.container;
  switch (kind.container) {
    case Container::raw_stream:
    case Container::mpeg_ps:
      result.message = search_annexb(reader, 0, reader.size(), Codec::unknown);
      break;
    case Container::mp4:
      result.message = search_mp4(reader);
      break;
    case Container::matroska:
    case Container::webm:
      result.message = search_matroska(reader);
      break;
    case Container::mpeg_ts:
    case Container::m2ts:
      result.message = search_mpeg_ts(reader, kind.packet_size, kind.first_sync);
      break;
    case Container::avi:
      result.message = search_avi(reader);
      break;
    case Container::unknown:
      // A format this reader does not walk may still carry the stream's first
      // bytes near its start; the head is in memory already.
      result.message = found_in(reader.head(), 0);
      note_head_names(reader);
      break;
  }
  if (!result.message && reader.damaged) result.message = scan_start(reader);
  result.facts = reader.facts;
  result.made_by = reader.made_by;
  result.codec = reader.codec;
  result.bytes_read = reader.bytes_read();
  return result;
}

}  // namespace detail

Container container_of(std::string_view head) {
  return detail::kind_of(head).container;
}

LocatedSettings locate_settings(ByteSource& source) {
  detail::SourceReader reader(source, detail::locate_head_size, locate_read_budget);
  return detail::locate_settings(reader);
}

}  // namespace corvalin
