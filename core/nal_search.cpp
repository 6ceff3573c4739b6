// The message inside elementary stream bytes: Annex B streams, length-prefixed
// samples and configuration records.
#include <algorithm>

#include "core/locate_detail.hpp"
#include "core/parameter_sets.hpp"

namespace corvalin {

namespace detail {

Codec codec_of_first_nal(std::string_view header) {
  if (!header.empty()) {
    // MPEG-2: a sequence header; MPEG-4 Part 2: a visual object sequence or
    // visual object, as encoders begin. None of them is an H.264 or HEVC
    // NAL unit header: their forbidden bit is set.
    const auto code = static_cast<unsigned char>(header[0]);
    if (code == 0xB3) return Codec::mpeg2;
    if (code == 0xB0 || code == 0xB5) return Codec::mpeg4;
  }
  if (header.size() >= 2) {
    const auto b0 = static_cast<unsigned char>(header[0]);
    const auto b1 = static_cast<unsigned char>(header[1]);
    // VVC: forbidden and reserved bits and layer id 0, then the type (VPS,
    // SPS, PPS, access unit delimiter, prefix SEI) and temporal id plus one.
    const int vvc_type = b1 >> 3;
    if (b0 == 0 && (b1 & 7) != 0 &&
        (vvc_type == 14 || vvc_type == 15 || vvc_type == 16 || vvc_type == 20 || vvc_type == 23)) {
      return Codec::vvc;
    }
  }
  if (header.size() >= 2) {
    const auto b0 = static_cast<unsigned char>(header[0]);
    const auto b1 = static_cast<unsigned char>(header[1]);
    const int type = b0 >> 1 & 0x3f;
    // HEVC: forbidden bit and layer id 0, temporal id plus one not 0.
    const bool hevc_shape = (b0 & 0x81) == 0 && (b1 & 0xf8) == 0 && (b1 & 0x07) != 0;
    if (hevc_shape && ((type >= 32 && type <= 35) || type == 39)) return Codec::hevc;
  }
  if (!header.empty()) {
    const auto b0 = static_cast<unsigned char>(header[0]);
    const int type = b0 & 0x1f;
    if ((b0 & 0x80) == 0 && type >= 6 && type <= 9) return Codec::avc;
  }
  return Codec::unknown;
}

bool is_picture_nal(Codec codec, std::string_view header) {
  if (header.empty()) return false;
  const auto b0 = static_cast<unsigned char>(header[0]);
  switch (codec) {
    case Codec::avc:
      return (b0 & 0x1f) >= 1 && (b0 & 0x1f) <= 5;
    case Codec::hevc:
      return (b0 >> 1 & 0x3f) <= 31;
    case Codec::vvc: {
      // Coded slices (types 0-11) and the picture header (19) in front of them.
      const int type = header.size() >= 2 ? static_cast<unsigned char>(header[1]) >> 3 : 0;
      return header.size() >= 2 && (type <= 11 || type == 19);
    }
    case Codec::mpeg2:
      return b0 == 0x00;  // picture start code
    case Codec::mpeg4:
      return b0 == 0xB6;  // video object plane
    case Codec::unknown:
      break;
  }
  return false;
}

// Gives the index of the start code in front of the first picture, or bytes.size() when there is
// none. The first NAL unit that shows the codec settles it in the caller's variable, which keeps
// it for the next call.
std::size_t picture_start(std::string_view bytes, Codec& codec, std::size_t from) {
  static constexpr std::string_view start_code("\0\0\1", 3);
  for (std::size_t at = bytes.find(start_code, from); at != std::string_view::npos;
       at = bytes.find(start_code, at + 3)) {
    const std::string_view header = bytes.substr(at + 3, 2);
    // A start code in the last 4 bytes lacks part of its two-byte header; going back 5 bytes on
    // the next call meets it again, complete.
    if (header.size() < 2) break;
    if (codec == Codec::unknown) codec = codec_of_first_nal(header);
    if (is_picture_nal(codec, header)) return at;
  }
  return bytes.size();
}

std::optional<SettingsMessage> found_in(std::string_view bytes, std::uint64_t offset) {
  std::optional<SettingsMessage> message = find_settings_message(bytes);
  if (message) message->place.offset += offset;
  return message;
}

std::optional<SettingsMessage> search_annexb(SourceReader& reader, std::uint64_t begin,
                                             std::uint64_t end, Codec codec) {
  constexpr std::size_t piece = std::size_t{64} * 1024;
  end = std::min<std::uint64_t>({end, reader.size(), begin + annexb_limit});
  std::string stream;
  for (std::uint64_t at = begin; at < end;) {
    const std::string_view got = reader.read(at, std::min<std::uint64_t>(piece, end - at));
    if (got.empty()) break;
    const std::size_t old = stream.size();
    stream.append(got);
    at += got.size();
    // Start again a few bytes back: a start code may straddle two pieces.
    const std::size_t stop = picture_start(stream, codec, old >= 5 ? old - 5 : 0);
    if (stop < stream.size()) {
      stream.resize(stop);
      break;
    }
  }
  note_annexb_facts(reader, stream, codec);
  note_codec(reader, codec);
  note_user_data(reader, stream);
  return found_in(stream, begin);
}

std::optional<SettingsMessage> scan_start(SourceReader& reader) {
  constexpr std::size_t piece = std::size_t{64} * 1024;
  std::string bytes;
  for (std::uint64_t at = 0; at < std::min<std::uint64_t>(reader.size(), annexb_limit);) {
    const std::string_view got = reader.read(at, piece);
    if (got.empty()) break;
    bytes.append(got);
    at += got.size();
  }
  bytes.resize(std::min(bytes.size(), annexb_limit));
  std::optional<SettingsMessage> message = found_in(bytes, 0);
  if (message) message->place.scanned = true;
  note_user_data(reader, bytes);
  return message;
}

std::optional<SettingsMessage> search_sample(SourceReader& reader, std::uint64_t begin,
                                             std::uint64_t end, int length_size, Codec codec) {
  // An SEI NAL unit holds the identifier, at most settings_text_limit bytes of
  // text and a few bytes of SEI header in front of them.
  constexpr std::size_t nal_limit = settings_text_limit + 1024;
  constexpr int nal_units_limit = 256;
  if (length_size < 1 || length_size > 4) return std::nullopt;
  note_codec(reader, codec);
  const auto prefix = static_cast<std::size_t>(length_size);
  end = std::min(end, reader.size());
  std::uint64_t at = begin;
  for (int count = 0; count < nal_units_limit && at < end && end - at > prefix; ++count) {
    const std::string_view head = reader.read(at, prefix + 2);
    if (head.size() <= prefix) break;
    const std::uint64_t body = at + prefix;
    const std::uint64_t length = std::min<std::uint64_t>(big_endian(head, prefix), end - body);
    if (is_picture_nal(codec, head.substr(prefix))) break;
    if (length > 0) {
      const std::string_view nal = reader.read(body, std::min<std::uint64_t>(length, nal_limit));
      note_nal_facts(reader, nal, codec);
      if (auto found = found_in(nal, body)) return found;
    }
    at = body + length;
  }
  return std::nullopt;
}

int nal_length_size(SourceReader& reader, Codec codec, std::uint64_t begin, std::uint64_t end) {
  // lengthSizeMinusOne: byte 4 of avcC, byte 21 of hvcC.
  const std::size_t at = codec == Codec::avc ? 4 : 21;
  // Without that byte 4 is assumed; otherwise its low two bits plus one give 1 to 4, the range
  // search_sample accepts.
  if (end <= begin || end - begin <= at) return 4;
  const std::string_view byte = reader.read(begin + at, 1);
  return byte.empty() ? 4 : (static_cast<unsigned char>(byte[0]) & 3) + 1;
}

std::optional<SettingsMessage> search_record(SourceReader& reader, std::uint64_t begin,
                                             std::uint64_t end, Codec codec) {
  constexpr std::size_t record_limit = std::size_t{256} * 1024;
  if (end <= begin) return std::nullopt;
  const std::string_view record =
      reader.read(begin, std::min<std::uint64_t>(end - begin, record_limit));
  note_record_facts(reader, record, codec);
  note_user_data(reader, record);
  return found_in(record, begin);
}

}  // namespace detail
}  // namespace corvalin
