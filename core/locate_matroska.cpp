// Matroska and WebM: x265's message stands in the video track's CodecPrivate
// (an hvcC record), x264's in the first block of the video track. A track with
// header stripping keeps the bytes that every frame begins with once, in its
// ContentCompression, and they may hold the whole message.
#include <algorithm>

#include "core/byte_source.hpp"
#include "core/locate_detail.hpp"

namespace corvalin::detail {
namespace {

constexpr std::uint32_t ebml_header = 0x1A45DFA3;
constexpr std::uint32_t doc_type = 0x4282;
constexpr std::uint32_t segment = 0x18538067;
constexpr std::uint32_t tracks = 0x1654AE6B;
constexpr std::uint32_t track_entry = 0xAE;
constexpr std::uint32_t track_number = 0xD7;
constexpr std::uint32_t track_type = 0x83;
constexpr std::uint32_t codec_id = 0x86;
constexpr std::uint32_t codec_private = 0x63A2;
constexpr std::uint32_t cluster = 0x1F43B675;
constexpr std::uint32_t simple_block = 0xA3;
constexpr std::uint32_t block_group = 0xA0;
constexpr std::uint32_t block = 0xA1;
constexpr std::uint32_t content_encodings = 0x6D80;
constexpr std::uint32_t content_encoding = 0x6240;
constexpr std::uint32_t content_compression = 0x5034;
constexpr std::uint32_t content_comp_algo = 0x4254;
constexpr std::uint32_t content_comp_settings = 0x4255;
constexpr std::uint64_t header_stripping = 3;

struct Element {
  std::uint32_t id = 0;
  std::uint64_t begin = 0;  // the payload, behind the header
  std::uint64_t end = 0;    // clipped to the parent; the parent's end for an unknown size
  bool unknown_size = false;
};

// A variable-length number: its length in bytes from the leading zero bits of
// the first byte (0 when the byte is 0 or the length exceeds max_length).
std::size_t vint_length(unsigned char first, std::size_t max_length) {
  std::size_t length = 1;
  for (unsigned char mask = 0x80; mask != 0 && (first & mask) == 0; mask >>= 1) ++length;
  return length <= max_length ? length : 0;
}

// An element header in bytes read at the element's start.
std::optional<Element> parse_header(std::string_view bytes, std::uint64_t at, std::uint64_t end) {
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

struct Video {
  std::uint64_t number = 0;
  Codec codec = Codec::unknown;
  std::uint64_t private_begin = 0;
  std::uint64_t private_end = 0;
  // The bytes that header stripping took off the front of every frame.
  std::uint64_t stripped_begin = 0;
  std::uint64_t stripped_end = 0;
  bool known = false;
};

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

  std::string_view string_value(const Element& element) {
    return reader_.read(element.begin, std::min<std::uint64_t>(64, element.end - element.begin));
  }

  SourceReader& reader() { return reader_; }

 private:
  SourceReader& reader_;
};

Codec codec_of(std::string_view id) {
  if (id == "V_MPEG4/ISO/AVC") return Codec::avc;
  if (id == "V_MPEGH/ISO/HEVC") return Codec::hevc;
  return Codec::unknown;
}

// The stripped bytes of a track whose ContentEncodings hold header stripping.
void read_encodings(EbmlWalker& walker, const Element& encodings, Video& track) {
  for (auto encoding = walker.element_at(encodings.begin, encodings.end); encoding;
       encoding = walker.element_at(encoding->end, encodings.end)) {
    if (encoding->id != content_encoding) continue;
    for (auto part = walker.element_at(encoding->begin, encoding->end); part;
         part = walker.element_at(part->end, encoding->end)) {
      if (part->id != content_compression) continue;
      std::uint64_t algorithm = 0;  // zlib when the element is absent
      std::optional<Element> settings;
      for (auto field = walker.element_at(part->begin, part->end); field;
           field = walker.element_at(field->end, part->end)) {
        if (field->id == content_comp_algo) algorithm = walker.unsigned_value(*field);
        if (field->id == content_comp_settings) settings = field;
      }
      if (algorithm == header_stripping && settings) {
        track.stripped_begin = settings->begin;
        track.stripped_end = settings->end;
        return;
      }
    }
  }
}

void read_tracks(EbmlWalker& walker, const Element& list, Video& video) {
  for (auto entry = walker.element_at(list.begin, list.end); entry && !video.known;
       entry = walker.element_at(entry->end, list.end)) {
    if (entry->id != track_entry) continue;
    Video track;
    bool is_video = false;
    for (auto field = walker.element_at(entry->begin, entry->end); field;
         field = walker.element_at(field->end, entry->end)) {
      if (field->id == track_number) track.number = walker.unsigned_value(*field);
      if (field->id == track_type) is_video = walker.unsigned_value(*field) == 1;
      if (field->id == codec_id) track.codec = codec_of(walker.string_value(*field));
      if (field->id == codec_private) {
        track.private_begin = field->begin;
        track.private_end = field->end;
      }
      if (field->id == content_encodings) read_encodings(walker, *field, track);
    }
    if (is_video) {
      track.known = true;
      video = track;
    }
  }
}

int length_size(SourceReader& reader, const Video& video) {
  return nal_length_size(reader, video.codec, video.private_begin, video.private_end);
}

// The message in a frame whose stripped bytes belong in front of it: in the
// two put together, where a message may run from one into the other, else in
// the stripped bytes alone. Offsets name the file's bytes in either part.
std::optional<SettingsMessage> search_unstripped(SourceReader& reader, const Video& video,
                                                 std::uint64_t data, std::uint64_t end,
                                                 bool laced) {
  std::string whole(reader.read(
      video.stripped_begin,
      std::min<std::uint64_t>(video.stripped_end - video.stripped_begin, annexb_limit)));
  const std::size_t stripped = whole.size();
  whole.append(reader.read(data, std::min<std::uint64_t>(end - data, annexb_limit)));
  MemorySource memory(whole);
  SourceReader joined(memory, 0, whole.size());
  std::optional<SettingsMessage> found =
      video.codec != Codec::unknown && !laced
          ? search_sample(joined, 0, whole.size(), length_size(reader, video), video.codec)
          : found_in(whole, 0);
  if (!found) found = found_in(std::string_view(whole).substr(0, stripped), 0);
  if (!reader.facts) reader.facts = joined.facts;
  if (found) {
    std::uint64_t& at = found->place.offset;
    at = at < stripped ? video.stripped_begin + at : data + (at - stripped);
  }
  return found;
}

// The message in a block of the video track; nullopt with `done` false for a
// block of another track.
std::optional<SettingsMessage> search_block(EbmlWalker& walker, const Element& element,
                                            const Video& video, bool& done) {
  SourceReader& reader = walker.reader();
  const std::string_view header = reader.read(element.begin, 12);
  if (header.empty()) return std::nullopt;
  const std::size_t number_length = vint_length(static_cast<unsigned char>(header[0]), 8);
  if (number_length == 0 || header.size() < number_length + 3) return std::nullopt;
  const std::uint64_t number =
      big_endian(header, number_length) & ((std::uint64_t{1} << (7 * number_length)) - 1);
  if (video.known && number != video.number) return std::nullopt;
  done = true;
  const std::uint64_t data = element.begin + number_length + 3;  // timecode and flags
  const bool laced = (static_cast<unsigned char>(header[number_length + 2]) & 0x06) != 0;
  if (video.stripped_end > video.stripped_begin) {
    // A frame may be its stripped bytes alone.
    return search_unstripped(reader, video, std::min(data, element.end), element.end, laced);
  }
  if (data >= element.end) return std::nullopt;
  if (video.codec != Codec::unknown && !laced) {
    return search_sample(reader, data, element.end, length_size(reader, video), video.codec);
  }
  // Laced frames or a codec stored otherwise: the block's first bytes as they are.
  return search_record(reader, data, element.end, Codec::unknown);
}

}  // namespace

bool is_webm(std::string_view head) {
  const auto header = parse_header(head, 0, head.size());
  if (!header || header->id != ebml_header) return false;
  for (std::uint64_t at = header->begin; at < header->end;) {
    const auto field = parse_header(head.substr(at, 12), at, header->end);
    if (!field) return false;
    if (field->id == doc_type)
      return head.substr(field->begin, field->end - field->begin) == "webm";
    at = field->end;
  }
  return false;
}

std::optional<SettingsMessage> search_matroska(SourceReader& reader) {
  EbmlWalker walker(reader);
  const std::uint64_t end = reader.size();
  std::optional<Element> top = walker.element_at(0, end);
  while (top && top->id != segment) {
    if (top->unknown_size) return std::nullopt;
    top = walker.element_at(top->end, end);
  }
  if (!top) return std::nullopt;
  Video video;
  bool private_searched = false;
  for (auto child = walker.element_at(top->begin, top->end); child;) {
    if (child->id == tracks) read_tracks(walker, *child, video);
    if (video.known && !private_searched) {
      private_searched = true;
      if (auto found = search_record(reader, video.private_begin, video.private_end, video.codec))
        return found;
    }
    if (child->id == cluster) {
      // A cluster of unknown size runs into the next one; its children are
      // walked as one run.
      for (auto item = walker.element_at(child->begin, child->end); item;
           item = walker.element_at(item->id == cluster ? item->begin : item->end, child->end)) {
        std::optional<Element> frame;
        if (item->id == simple_block) frame = item;
        if (item->id == block_group) {
          for (auto part = walker.element_at(item->begin, item->end); part && !frame;
               part = walker.element_at(part->end, item->end)) {
            if (part->id == block) frame = part;
          }
        }
        bool done = false;
        if (frame) {
          auto found = search_block(walker, *frame, video, done);
          if (done) return found;
        }
      }
    } else if (child->unknown_size) {
      return std::nullopt;  // no end to skip to
    }
    child = walker.element_at(child->end, top->end);
  }
  return std::nullopt;
}

}  // namespace corvalin::detail
