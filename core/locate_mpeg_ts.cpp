// MPEG-TS and M2TS: the message stands in the first video PES packet, which
// the 4-byte packet headers (and adaptation fields) cut into pieces of at most
// 184 bytes; the pieces are put back together before the search.
#include <algorithm>
#include <vector>

#include "core/locate_detail.hpp"

namespace corvalin::detail {
namespace {

constexpr std::size_t ts_packet = 188;

// Where a piece of the rebuilt stream came from in the file.
struct Piece {
  std::size_t stream_at;
  std::uint64_t file_at;
};

// The payload of one transport packet, empty for a corrupt packet or one
// without payload.
std::string_view payload_of(std::string_view packet) {
  if (packet.size() < ts_packet || packet[0] != '\x47') return {};
  const auto flags = static_cast<unsigned char>(packet[1]);
  if (flags & 0x80) return {};  // transport error indicator
  const int adaptation = static_cast<unsigned char>(packet[3]) >> 4 & 3;
  if (adaptation == 0 || adaptation == 2) return {};
  std::size_t start = 4;
  if (adaptation == 3) start += 1 + static_cast<unsigned char>(packet[4]);
  if (start >= ts_packet) return {};
  return packet.substr(start, ts_packet - start);
}

bool starts_video_pes(std::string_view payload) {
  return payload.size() >= 9 && payload.substr(0, 3) == std::string_view("\0\0\1", 3) &&
         (static_cast<unsigned char>(payload[3]) & 0xF0) == 0xE0;
}

}  // namespace

std::optional<SettingsMessage> search_mpeg_ts(SourceReader& reader, std::size_t packet_size,
                                              std::size_t first_sync) {
  constexpr std::size_t packets_per_read = 256;
  std::string stream;
  std::vector<Piece> pieces;
  int video_pid = -1;
  bool started = false;
  bool complete = false;
  Codec codec = Codec::unknown;
  for (std::uint64_t at = first_sync; at < reader.size() && !complete;) {
    const std::string_view batch = reader.read(at, packets_per_read * packet_size);
    if (batch.size() < ts_packet) break;
    std::size_t offset = 0;
    for (; offset + ts_packet <= batch.size() && !complete; offset += packet_size) {
      const std::string_view packet = batch.substr(offset, ts_packet);
      std::string_view payload = payload_of(packet);
      if (payload.empty()) continue;
      const bool unit_start = (static_cast<unsigned char>(packet[1]) & 0x40) != 0;
      const int pid = (static_cast<unsigned char>(packet[1]) & 0x1F) << 8 |
                      static_cast<unsigned char>(packet[2]);
      if (video_pid < 0 && unit_start && starts_video_pes(payload)) video_pid = pid;
      if (pid != video_pid) continue;
      std::uint64_t file_at = at + offset + (ts_packet - payload.size());
      if (unit_start) {
        if (started) break;  // the next access unit: the first one is whole
        if (!starts_video_pes(payload)) continue;
        const std::size_t header = 9 + static_cast<unsigned char>(payload[8]);
        if (header > payload.size()) continue;
        payload.remove_prefix(header);
        file_at += header;
        started = true;
      }
      if (!started || payload.empty()) continue;
      const std::size_t old = stream.size();
      pieces.push_back({old, file_at});
      stream.append(payload);
      // Start again a few bytes back: a start code may straddle two packets.
      const std::size_t stop = picture_start(stream, codec, old >= 5 ? old - 5 : 0);
      if (stop < stream.size() || stream.size() >= annexb_limit) {
        stream.resize(std::min(stop, stream.size()));
        complete = true;
      }
    }
    if (offset + ts_packet <= batch.size() && !complete) break;  // the next unit began
    at += offset;
  }
  note_annexb_facts(reader, stream, codec);
  note_codec(reader, codec);
  note_user_data(reader, stream);
  std::optional<SettingsMessage> message = find_settings_message(stream);
  if (!message) return std::nullopt;
  // The offset in the rebuilt stream becomes the file offset of that byte.
  const std::uint64_t at = message->place.offset;
  const auto piece =
      std::upper_bound(pieces.begin(), pieces.end(), at,
                       [](std::uint64_t value, const Piece& p) { return value < p.stream_at; });
  const Piece& from = *std::prev(piece);
  message->place.offset = from.file_at + (at - from.stream_at);
  return message;
}

}  // namespace corvalin::detail
