// The stream's first sequence parameter set, in the bytes the locating reader
// passes over on its way to the settings message.
#include "core/locate_detail.hpp"
#include "core/parameter_sets.hpp"

namespace corvalin::detail {
namespace {

std::optional<VideoCodec> video_codec(Codec codec) {
  switch (codec) {
    case Codec::avc:
      return VideoCodec::h264;
    case Codec::hevc:
      return VideoCodec::hevc;
    case Codec::unknown:
    case Codec::vvc:
    case Codec::mpeg2:
    case Codec::mpeg4:
      break;
  }
  return std::nullopt;
}

constexpr std::string_view start_code("\0\0\1", 3);

bool starts_annexb(std::string_view bytes) {
  return bytes.substr(0, 3) == start_code || bytes.substr(0, 4) == std::string_view("\0\0\0\1", 4);
}

// The NAL units of a record's parameter set lists: each a 16-bit length and
// the unit, `count` of them from `at` on. Returns where the list ends, or
// npos when it runs past the record.
std::size_t note_units(SourceReader& reader, std::string_view record, std::size_t at,
                       std::uint64_t count, Codec codec) {
  for (std::uint64_t i = 0; i < count; ++i) {
    if (record.size() - at < 2) return std::string_view::npos;
    const auto length = static_cast<std::size_t>(big_endian(record.substr(at, 2), 2));
    at += 2;
    if (record.size() - at < length) return std::string_view::npos;
    note_nal_facts(reader, record.substr(at, length), codec);
    at += length;
  }
  return at;
}

}  // namespace

void note_nal_facts(SourceReader& reader, std::string_view nal, Codec codec) {
  const auto video = video_codec(codec);
  if (reader.facts || !video || !is_sequence_parameter_set(*video, nal)) return;
  reader.facts = read_sequence_parameter_set(*video, nal);
}

void note_annexb_facts(SourceReader& reader, std::string_view bytes, Codec codec) {
  if (reader.facts || !video_codec(codec)) return;
  for (std::size_t at = bytes.find(start_code); at != std::string_view::npos && !reader.facts;) {
    const std::size_t begin = at + start_code.size();
    const std::size_t next = bytes.find(start_code, begin);
    note_nal_facts(reader, bytes.substr(begin, next - begin), codec);
    at = next;
  }
}

void note_record_facts(SourceReader& reader, std::string_view record, Codec codec) {
  if (reader.facts || !video_codec(codec)) return;
  if (starts_annexb(record)) return note_annexb_facts(reader, record, codec);
  if (codec == Codec::avc) {
    // avcC: version, profile, compatibility, level, length size, then the
    // count of SPS in the low 5 bits and the SPS themselves.
    if (record.size() < 6) return;
    (void)note_units(reader, record, 6, static_cast<unsigned char>(record[5]) & 0x1f, codec);
    return;
  }
  // hvcC: 22 bytes of profile and stream fields, the count of arrays, then
  // each array: its NAL unit type, a 16-bit count and the units.
  if (record.size() < 23) return;
  std::size_t at = 23;
  for (unsigned arrays = static_cast<unsigned char>(record[22]); arrays > 0 && !reader.facts;
       --arrays) {
    if (record.size() - at < 3) return;
    const std::uint64_t count = big_endian(record.substr(at + 1, 2), 2);
    at = note_units(reader, record, at + 3, count, codec);
    if (at == std::string_view::npos) return;
  }
}

}  // namespace corvalin::detail
