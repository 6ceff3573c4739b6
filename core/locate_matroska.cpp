// Matroska and WebM: x265's message stands in the video track's CodecPrivate
// (an hvcC record), x264's in the first block of the video track; without
// one, the settings may stand in a tag (locate_matroska_tags.cpp). A track with
// header stripping keeps the bytes that every frame begins with once, in its
// ContentCompression, and they may hold the whole message.
#include <algorithm>

#include "core/byte_source.hpp"
#include "core/locate_detail.hpp"
#include "core/locate_ebml.hpp"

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
constexpr std::uint32_t track_uid = 0x73C5;
constexpr std::uint32_t info = 0x1549A966;
constexpr std::uint32_t seek_head = 0x114D9B74;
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

// The first video track, and what the tags need of every track: their UIDs.
void read_tracks(EbmlWalker& walker, const Element& list, Video& video, MatroskaNotes& notes) {
  for (auto entry = walker.element_at(list.begin, list.end); entry;
       entry = walker.element_at(entry->end, list.end)) {
    if (entry->id != track_entry) continue;
    Video track;
    std::uint64_t type = 0;
    std::uint64_t uid = 0;
    std::string_view codec;
    for (auto field = walker.element_at(entry->begin, entry->end); field;
         field = walker.element_at(field->end, entry->end)) {
      if (field->id == track_number) track.number = walker.unsigned_value(*field);
      if (field->id == track_type) type = walker.unsigned_value(*field);
      if (field->id == track_uid) uid = walker.unsigned_value(*field);
      if (field->id == codec_id) {
        codec = walker.string_value(*field);
        track.codec = codec_of(codec);
        notes.codec_id = codec;
      }
      if (field->id == codec_private) {
        track.private_begin = field->begin;
        track.private_end = field->end;
      }
      if (field->id == content_encodings) read_encodings(walker, *field, track);
    }
    if (type == 1 && !video.known) {
      track.known = true;
      video = track;
      notes.video_uid = uid;
      notes.video_codec_id = std::string(codec);
    } else if (type != 1 && notes.other_uids.size() < MatroskaNotes::uid_limit) {
      notes.other_uids.push_back({uid, type});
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

namespace {

// The stream's own message, in the first video track's CodecPrivate or first
// block; notes on the way what the tags need.
std::optional<SettingsMessage> search_segment(EbmlWalker& walker, const Element* top,
                                              MatroskaNotes& notes) {
  SourceReader& reader = walker.reader();
  Video video;
  bool private_searched = false;
  for (auto child = walker.element_at(top->begin, top->end); child;) {
    if (child->id == tracks) read_tracks(walker, *child, video, notes);
    if (child->id == info) read_info(walker, *child, notes);
    if (child->id == seek_head) read_seek_head(walker, *child, notes);
    if (child->id == tags_id && !notes.tags) notes.tags = child;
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
  // The segment ended, or its elements stopped making sense, before the
  // tracks or a block of them.
  if (!video.known) walker.reader().damaged = true;
  return std::nullopt;
}

}  // namespace

std::optional<SettingsMessage> search_matroska(SourceReader& reader) {
  EbmlWalker walker(reader);
  const std::uint64_t end = reader.size();
  std::optional<Element> top = walker.element_at(0, end);
  while (top && top->id != segment) {
    if (top->unknown_size) break;
    top = walker.element_at(top->end, end);
  }
  if (!top || top->id != segment) {
    reader.damaged = true;
    return std::nullopt;
  }
  MatroskaNotes notes;
  notes.segment = *top;
  if (auto found = search_segment(walker, &*top, notes)) return found;
  // Only without the stream's own message: it wins over a tag, and the tags
  // may stand at the file's end, a read of their own.
  return search_tags(walker, notes);
}

}  // namespace corvalin::detail
