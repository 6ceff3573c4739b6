/*
 * Builds MP4, Matroska, AVI and transport stream files around one H.264 or HEVC stream, and works
 * out the text that should be found in it. The NAL helpers make the units of a RawStream, which
 * annexb() or length_prefixed() joins into the bytes that a place function wraps in headers. Sizes
 * and offsets allow for the layout's gap, but its bytes are not written here: the PlacedSource
 * supplies them, so a file of any size needs only short strings. message_in() knows no containers
 * and scans plain bytes.
 */
#include "fuzz/stream_files.hpp"

#include <algorithm>

#include "core/locate.hpp"
#include "fuzz/fuzz_check.hpp"

namespace corvalin::fuzz {
namespace {

using namespace std::string_literals;

// Keeps the low bytes of the value, highest first, and silently drops the rest: be(0x0102, 4) is
// 00 00 01 02.
std::string be(std::uint64_t value, int bytes) {
  std::string out;
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
  return out;
}

std::string le32(std::uint64_t value) {
  std::string out;
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
  return out;
}

// Bytes 00 00 followed by 00..03 get a 03 between, as encoders write them,
// so that no start code appears inside a NAL unit.
std::string emulation_prevented(std::string_view payload) {
  std::string out;
  int zeros = 0;
  for (const char c : payload) {
    if (zeros >= 2 && static_cast<unsigned char>(c) <= 3) {
      out.push_back('\x03');
      // The inserted 03 breaks the run, and the byte behind it starts a new count: 00 00 00 00
      // becomes 00 00 03 00 00.
      zeros = 0;
    }
    out.push_back(c);
    zeros = c == '\0' ? zeros + 1 : 0;
  }
  return out;
}

std::string box(std::string_view type, std::string_view payload) {
  return be(8 + payload.size(), 4) + std::string(type) + std::string(payload);
}

// A configuration record with four-byte lengths and no parameter set arrays,
// then the NAL unit, which the reader finds by its identifier.
std::string record(bool hevc, const std::string& nal) {
  if (hevc) return "\x01"s + std::string(20, '\0') + "\x0f\x00"s + nal;
  return "\x01\x64\x00\x1f\xff\xe0\x00"s + nal;
}

// An EBML element with an 8-byte size (or the unknown size).
std::string element(std::uint32_t id, std::string_view payload, bool unknown_size = false) {
  std::string out;
  for (int shift = 24; shift >= 0; shift -= 8) {
    // Leading zero bytes of the id are skipped and later ones kept, so 0xA3 takes one byte and
    // 0x4286 two.
    if ((id >> shift) != 0) out.push_back(static_cast<char>(id >> shift & 0xFF));
  }
  // A first byte 01 announces an 8-byte size with seven bytes of value; all value bits set mean
  // unknown.
  out += unknown_size ? "\x01\xff\xff\xff\xff\xff\xff\xff"s : "\x01"s + be(payload.size(), 7);
  return out + std::string(payload);
}

std::string riff_chunk(std::string_view id, std::string_view payload) {
  std::string out = std::string(id) + le32(payload.size()) + std::string(payload);
  // The pad byte is not counted in the size field: a payload of 5 bytes says 5 and takes 6.
  if (payload.size() % 2 == 1) out.push_back('\0');
  return out;
}

std::string riff_list(std::string_view type, std::string_view children) {
  return riff_chunk("LIST", std::string(type) + std::string(children));
}

}  // namespace

std::string RawStream::annexb() const {
  static const std::string start = "\0\0\0\1"s;
  std::string out;
  for (const std::string& nal : nal_units) out += start + nal;
  // Nothing is put in front of `after`, so it must bring its own start codes.
  return out + start + picture + after;
}

std::string RawStream::length_prefixed() const {
  std::string out;
  for (const std::string& nal : nal_units) out += be(nal.size(), 4) + nal;
  return out + be(picture.size(), 4) + picture;
}

std::string access_unit_delimiter(bool hevc) {
  return hevc ? "\x46\x01\x50"s : "\x09\xf0"s;
}

std::string filler_header(bool hevc) {
  return hevc ? "\x4c\x01"s : "\x0c"s;
}

std::string picture_nal(bool hevc) {
  return hevc ? "\x26\x01\xaf\x80"s : "\x65\x88\x84\x80"s;
}

std::string sei_nal(bool hevc, std::string_view payload) {
  return (hevc ? "\x4e\x01"s : "\x06"s) + emulation_prevented(payload) + "\x80";
}

std::string settings_payload(bool x265, std::string_view text) {
  std::string payload = "\x05";
  std::size_t size = 16 + text.size();
  // The size counts the 16-byte identifier and the text, and each FF stands for 255. A text of 300
  // bytes gives 316, written FF 3D; one of 239 gives exactly 255, written FF 00, as the last byte
  // must be below 255.
  for (; size >= 255; size -= 255) payload.push_back('\xff');
  payload.push_back(static_cast<char>(size));
  payload += x265 ? x265_message_id : x264_message_id;
  return payload + std::string(text);
}

Expected message_in(std::string_view before_picture) {
  // npos is the largest value, so the minimum is the earliest identifier, and npos only if none of
  // the three occurs.
  const std::size_t at =
      std::min({before_picture.find(x264_message_id), before_picture.find(x265_message_id),
                before_picture.find(kvazaar_message_id)});
  if (at == std::string_view::npos) return {};
  std::string_view text = before_picture.substr(at + 16, settings_text_limit);
  text = text.substr(0, text.find('\x80'));
  // A start code in front of the first 0x80 ends the text too. The view needs its explicit length,
  // since the literal begins with zero bytes.
  return {true, std::string(text.substr(0, text.find(std::string_view("\0\0\1", 3))))};
}

void place_mp4(PlacedSource& source, const RawStream& stream, const std::string& record_nal,
               const Layout& layout) {
  const std::string ftyp = box("ftyp", "isom\0\0\2\0isomavc1"s);
  const std::string sample = stream.length_prefixed();
  const std::uint64_t mdat_header = layout.wide_offsets ? 16 : 8;
  const std::uint64_t mdat_size = mdat_header + sample.size() + layout.tail;
  const std::string entry_type = stream.hevc ? "hvc1" : "avc1";
  const std::string record_type = stream.hevc ? "hvcC" : "avcC";
  const auto moov_for = [&](std::uint64_t sample_at) {
    const std::string entry =
        box(entry_type,
            std::string(78, '\0') +
                box(record_type, record(stream.hevc, layout.message_in_record ? record_nal : "")));
    const std::string stsd = box("stsd", "\0\0\0\0\0\0\0\1"s + entry);
    const std::string chunk_offsets = layout.wide_offsets
                                          ? box("co64", "\0\0\0\0\0\0\0\1"s + be(sample_at, 8))
                                          : box("stco", "\0\0\0\0\0\0\0\1"s + be(sample_at, 4));
    const std::string stsz = box("stsz", "\0\0\0\0\0\0\0\0\0\0\0\1"s + be(sample.size(), 4));
    const std::string stbl = box("stbl", stsd + chunk_offsets + stsz);
    return box("moov", box("trak", box("mdia", box("minf", stbl))));
  };
  const auto mdat_head = [&] {
    // A 32-bit size of 1 says that the real size follows the type in 64 bits, which makes the
    // header 16 bytes instead of 8.
    return layout.wide_offsets ? be(1, 4) + "mdat" + be(mdat_size, 8) : be(mdat_size, 4) + "mdat";
  };
  // ftyp, a free box as the gap, then mdat and moov in the layout's order.
  const std::string free_head = 8 + layout.gap <= 0xFFFFFFFF
                                    ? be(8 + layout.gap, 4) + "free"
                                    : be(1, 4) + "free" + be(16 + layout.gap, 8);
  source.place(0, ftyp + free_head);
  std::uint64_t at = ftyp.size() + free_head.size() + layout.gap;
  if (layout.index_first) {
    // The moov's size does not depend on the offset it holds.
    const std::uint64_t moov_size = moov_for(0).size();
    // The offset counts from the file's start and must point at the sample itself, behind the moov
    // and the mdat header. Hence the moov is built twice, first only to measure it.
    const std::uint64_t sample_at = at + moov_size + mdat_header;
    source.place(at, moov_for(sample_at) + mdat_head() + sample);
  } else {
    source.place(at, mdat_head() + sample);
    // The mdat size includes the tail, so the moov lands behind it and the tail stays unwritten.
    source.place(at + mdat_size, moov_for(at + mdat_header));
  }
}

void place_matroska(PlacedSource& source, const RawStream& stream, const std::string& record_nal,
                    const Layout& layout) {
  const std::string header =
      element(0x1A45DFA3, element(0x4286, "\x01") + element(0x4282, "matroska"));
  const std::string codec = stream.hevc ? "V_MPEGH/ISO/HEVC" : "V_MPEG4/ISO/AVC";
  const std::string tracks = element(
      0x1654AE6B,
      element(0xAE, element(0xD7, "\x01") + element(0x83, "\x01") + element(0x86, codec) +
                        element(0x63A2,
                                record(stream.hevc, layout.message_in_record ? record_nal : ""))));
  // 81 is track number 1 in EBML form and must match the D7 element in tracks; two bytes of
  // relative time and the flags follow.
  const std::string block = element(0xA3, "\x81\0\0\x80"s + stream.length_prefixed());
  const std::string cluster =
      element(0x1F43B675, element(0xE7, "\0"s) + block, layout.wide_offsets);
  // Segment: tracks, a Void element as the gap, the cluster, a Void tail.
  const std::uint64_t void_header = 9;  // one id byte, eight size bytes
  const std::uint64_t body =
      tracks.size() + void_header + layout.gap + cluster.size() + void_header + layout.tail;
  std::string segment_head = element(0x18538067, "", layout.wide_offsets);
  // The body includes the gap and the tail, which exist in no string, so its size is written by
  // hand. Both forms of the head take 12 bytes.
  if (!layout.wide_offsets) segment_head = "\x18\x53\x80\x67\x01"s + be(body, 7);
  std::uint64_t at = 0;
  source.place(at, header + segment_head + tracks + "\xec\x01"s + be(layout.gap, 7));
  at += header.size() + segment_head.size() + tracks.size() + void_header + layout.gap;
  source.place(at, cluster + "\xec\x01"s + be(layout.tail, 7));
}

void place_avi(PlacedSource& source, const RawStream& stream, const std::string& record_nal,
               const Layout& layout) {
  const std::string compression = stream.hevc ? "HEVC" : "H264";
  // 4 + 12 + 4 + 20 make the 40 bytes stated first; a message in the record follows them as given,
  // not wrapped by record().
  const std::string bitmap_info = le32(40) + std::string(12, '\0') + compression +
                                  std::string(20, '\0') +
                                  (layout.message_in_record ? record_nal : "");
  const std::string hdrl = riff_list(
      "hdrl",
      riff_chunk("avih", std::string(56, '\0')) +
          riff_list("strl", riff_chunk("strh", "vids"s + compression + std::string(48, '\0')) +
                                riff_chunk("strf", bitmap_info)));
  const std::string movi = riff_list("movi", riff_chunk("00dc", stream.annexb()));
  // A JUNK chunk as the gap, of an even size that 32 bits hold; the RIFF size
  // covers everything, or is 0.
  const std::uint64_t gap = std::min<std::uint64_t>(layout.gap, 0xFFFFFFF0) & ~std::uint64_t{1};
  const std::uint64_t riff_size = 4 + hdrl.size() + 8 + gap + movi.size();
  const std::string riff_head =
      "RIFF"s + le32(layout.wide_offsets || riff_size > 0xFFFFFFFF ? 0 : riff_size) + "AVI ";
  source.place(0, riff_head + hdrl + "JUNK" + le32(gap));
  source.place(riff_head.size() + hdrl.size() + 8 + gap, movi);
}

std::string ts_background(std::size_t packet_size) {
  std::string null_packet = "\x47\x1f\xff\x10"s + std::string(184, '\xff');
  // For 192 this puts 4 zero bytes in front of a 188-byte packet, for 188 none; a smaller
  // packet_size would wrap around.
  return std::string(packet_size - 188, '\0') + null_packet;
}

void place_ts(PlacedSource& source, const RawStream& stream, std::size_t packet_size,
              const Layout& layout) {
  constexpr int pid = 0x100;
  const std::size_t stamp = packet_size - 188;
  // The PES length of 0 leaves the end open, so the stream may be of any size; the next packet
  // that starts a unit closes it.
  const std::string pes = "\0\0\1\xe0\0\0\x80\x80\x05\x21\0\1\0\1"s + stream.annexb();
  std::string packets;
  int counter = 0;
  for (std::size_t at = 0; at < pes.size(); at += 184) {
    const std::size_t take = std::min<std::size_t>(184, pes.size() - at);
    std::string packet = std::string(stamp, '\0') + "\x47"s;
    packet.push_back(static_cast<char>((at == 0 ? 0x40 : 0) | pid >> 8));
    packet.push_back(static_cast<char>(pid & 0xFF));
    if (take == 184) {
      packet.push_back(static_cast<char>(0x10 | (counter++ & 0xF)));
    } else {
      // Stuffing in an adaptation field fills the last packet.
      packet.push_back(static_cast<char>(0x30 | (counter++ & 0xF)));
      // One byte goes to the length itself. With 100 bytes left, field is 83, and 1 + 83 + 100
      // fill the 184; with 183 left it is 0 and the length byte stands alone.
      const std::size_t field = 184 - take - 1;
      packet.push_back(static_cast<char>(field));
      if (field > 0) packet += "\x00"s + std::string(field - 1, '\xff');
    }
    packets += packet + pes.substr(at, take);
  }
  // The next unit of the same stream ends the first.
  packets += std::string(stamp, '\0') + "\x47\x41\x00"s +
             static_cast<char>(0x10 | (counter & 0xF)) + "\0\0\1\xe0"s + std::string(180, '\xff');
  // Whole packets only: the background's packets go on in step behind them.
  FUZZ_CHECK(packets.size() % packet_size == 0);
  // Rounded down to whole packets to stay in step with the background: a gap of 400 with 188-byte
  // packets becomes 376.
  const std::uint64_t at = (layout.gap / packet_size) * packet_size;
  source.place(at, packets);
  const std::uint64_t end = at + packets.size() + (layout.tail / packet_size) * packet_size;
  // No bytes of the tail are written; an empty part marks where it ends.
  if (end > source.size()) source.place(end, "");
}

}  // namespace corvalin::fuzz
