// Pieces of the locating reader shared by its container walkers. Internal to core/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/byte_source.hpp"
#include "core/locate.hpp"
#include "core/located_settings.hpp"
#include "core/readf.hpp"
#include "core/stream_facts.hpp"

namespace corvalin::detail {

// Reads a source for the locator: keeps the first head_size bytes from one
// read and serves later reads inside them from memory, counts every byte it
// takes from the source, and gives nothing more once the budget is spent.
class SourceReader {
 public:
  SourceReader(ByteSource& source, std::size_t head_size, std::uint64_t budget);

  [[nodiscard]] std::uint64_t size() const { return size_; }
  [[nodiscard]] std::string_view head() const { return head_; }
  [[nodiscard]] std::uint64_t bytes_read() const { return read_; }
  // The bytes from offset on, up to count of them; fewer at the end of the
  // source or of the budget. The view is valid until the next call.
  [[nodiscard]] std::string_view read(std::uint64_t offset, std::size_t count);
  // Counts one step of a container walker; false once the walk has taken
  // step_budget of them. Every step moves forward by at least a header, so
  // this only bounds the work on files of millions of tiny boxes or elements.
  [[nodiscard]] bool step() { return ++steps_ <= step_budget; }
  static constexpr int step_budget = 4096;

  // The facts of the first sequence parameter set that the walk passed over,
  // noted by the searches that read NAL units anyway: the stream's parameter
  // sets cost no read of their own.
  std::optional<StreamFacts> facts;
  // What the walk met that names the file's encoder, and the video's codec
  // (LocatedSettings::made_by, ::codec).
  std::string made_by;
  std::string codec;
  // Set by a walker that met a container whose index it cannot use (an MP4
  // without a moov or with one that names no video track, a Matroska file
  // without a segment or tracks): the file's start is then scanned.
  bool damaged = false;

 private:
  std::size_t take(std::uint64_t offset, char* buffer, std::size_t count);

  ByteSource& source_;
  std::uint64_t size_;
  std::uint64_t budget_;
  std::uint64_t read_ = 0;
  int steps_ = 0;
  std::string head_;
  std::string scratch_;
};

// The first read of a source.
inline constexpr std::size_t locate_head_size = locate_first_read;

// locate_settings over a reader that may have served other reads already.
[[nodiscard]] LocatedSettings locate_settings(SourceReader& reader);

// The codecs whose streams the locator walks. MPEG-2 video and MPEG-4 Part 2
// are start-code streams like Annex B, with one-byte start code values.
enum class Codec { unknown, avc, hevc, vvc, mpeg2, mpeg4 };

// The codec whose first NAL unit of a stream begins with these header bytes
// (a parameter set, access unit delimiter or SEI); unknown for anything else.
[[nodiscard]] Codec codec_of_first_nal(std::string_view header);
// Whether a NAL unit with this header holds picture data, behind which no
// settings message stands; never true for Codec::unknown.
[[nodiscard]] bool is_picture_nal(Codec codec, std::string_view header);

// The end of the part of Annex B bytes in front of the first picture's start
// code, searched from `from` on (bytes.size() when there is none). Codec
// unknown is decided by the first NAL unit found.
[[nodiscard]] std::size_t picture_start(std::string_view bytes, Codec& codec, std::size_t from = 0);

// The message in bytes read from the source at `offset`, its offset counted
// from the source's start.
[[nodiscard]] std::optional<SettingsMessage> found_in(std::string_view bytes, std::uint64_t offset);

// The message in an Annex B stream that stands in [begin, end) of the source:
// read piece by piece up to the first picture, at most annexb_limit bytes.
inline constexpr std::size_t annexb_limit = 1u << 20;
[[nodiscard]] std::optional<SettingsMessage> search_annexb(SourceReader& reader,
                                                           std::uint64_t begin, std::uint64_t end,
                                                           Codec codec);

// The message in one sample of length-prefixed NAL units at [begin, end):
// reads only the NAL units in front of the first picture, skipping the rest.
[[nodiscard]] std::optional<SettingsMessage> search_sample(SourceReader& reader,
                                                           std::uint64_t begin, std::uint64_t end,
                                                           int length_size, Codec codec);

// The message in a configuration record (avcC, hvcC) at [begin, end); its
// parameter sets are noted when the codec is known.
[[nodiscard]] std::optional<SettingsMessage> search_record(SourceReader& reader,
                                                           std::uint64_t begin, std::uint64_t end,
                                                           Codec codec);

// Notes in reader.facts, unless it holds facts already, the first sequence
// parameter set that reads among: the NAL units of Annex B bytes; one NAL unit;
// a configuration record (avcC, hvcC, or Annex B bytes where a writer put
// those in its place). Nothing for Codec::unknown.
void note_annexb_facts(SourceReader& reader, std::string_view bytes, Codec codec);
void note_nal_facts(SourceReader& reader, std::string_view nal, Codec codec);
void note_record_facts(SourceReader& reader, std::string_view record, Codec codec);

// The size of the NAL unit lengths in samples that a configuration record
// (avcC, hvcC) at [begin, end) describes; 4, what muxers write, when the
// record is too short to say.
[[nodiscard]] int nal_length_size(SourceReader& reader, Codec codec, std::uint64_t begin,
                                  std::uint64_t end);

// Notes in reader.codec, unless it names one already, the codec's name
// ("H.264", "HEVC", "VVC", "MPEG-2", "MPEG-4 Part 2"); nothing for unknown.
void note_codec(SourceReader& reader, Codec codec);
// Notes in reader.made_by, unless it names one already, the text of the first
// MPEG-4 Part 2 user data in bytes that reads as an encoder's name
// ("XviD0069", "DivX503b1393p", "Lavc59.37.100").
void note_user_data(SourceReader& reader, std::string_view bytes);
// Notes the names that formats the locator does not walk give in their head:
// Ogg Theora's encoder comment or vendor, an IVF file's codec.
void note_head_names(SourceReader& reader);

// The first message in the file's first annexb_limit bytes, however they are
// laid out: for a container whose index is damaged.
[[nodiscard]] std::optional<SettingsMessage> scan_start(SourceReader& reader);

// Whether a Matroska file's head says its document type is WebM.
[[nodiscard]] bool is_webm(std::string_view head);

// bytes.substr(at, count), empty instead of throwing when at lies past the end.
[[nodiscard]] inline std::string_view slice(std::string_view bytes, std::size_t at,
                                            std::size_t count) {
  return at <= bytes.size() ? bytes.substr(at, count) : std::string_view();
}

// Big-endian and little-endian numbers from the front of bytes that hold enough.
[[nodiscard]] std::uint64_t big_endian(std::string_view bytes, std::size_t count);
[[nodiscard]] std::uint32_t little_endian32(std::string_view bytes);

// The container walkers; each searches only where its container keeps the
// message.
[[nodiscard]] std::optional<SettingsMessage> search_mp4(SourceReader& reader);
[[nodiscard]] std::optional<SettingsMessage> search_matroska(SourceReader& reader);
[[nodiscard]] std::optional<SettingsMessage> search_mpeg_ts(SourceReader& reader,
                                                            std::size_t packet_size,
                                                            std::size_t first_sync);
[[nodiscard]] std::optional<SettingsMessage> search_avi(SourceReader& reader);

}  // namespace corvalin::detail
