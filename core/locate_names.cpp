// What a file says of its encoder and codec where it holds no settings: the
// codec the locator walked, MPEG-4 Part 2 user data (Xvid, DivX and ffmpeg
// write their name and version there), and the heads of formats the locator
// does not walk (Ogg Theora, IVF).
#include <array>
#include <utility>

#include "core/locate_detail.hpp"

namespace corvalin::detail {
namespace {

bool printable(std::string_view text) {
  for (const char c : text) {
    if (c < 0x20 || c > 0x7e) return false;
  }
  return !text.empty();
}

// The Theora comment header: "\x81theora", the vendor string, then comments,
// each a 32-bit little-endian length and the text. ffmpeg names itself in an
// "encoder=" comment; libtheora in the vendor string.
std::string theora_name(std::string_view head) {
  const std::size_t at = head.find("\x81theora");
  if (at == std::string_view::npos) return {};
  std::size_t next = at + 7;
  const std::uint32_t vendor_size = little_endian32(slice(head, next, 4));
  const std::string_view vendor = slice(head, next + 4, std::min<std::uint32_t>(vendor_size, 256));
  next += 4 + vendor.size();
  const std::uint32_t count = little_endian32(slice(head, next, 4));
  next += 4;
  for (std::uint32_t i = 0; i < count && i < 64 && next + 4 <= head.size(); ++i) {
    const std::uint32_t size = little_endian32(slice(head, next, 4));
    const std::string_view comment = slice(head, next + 4, std::min<std::uint32_t>(size, 256));
    if (comment.starts_with("encoder=") || comment.starts_with("ENCODER=")) {
      return std::string(comment.substr(8));
    }
    next += 4 + static_cast<std::size_t>(size);
  }
  return printable(vendor) ? std::string(vendor) : std::string();
}

std::string_view ivf_codec(std::string_view fourcc) {
  constexpr std::array<std::pair<std::string_view, std::string_view>, 4> names{
      {{"AV01", "AV1"}, {"VP90", "VP9"}, {"VP80", "VP8"}, {"H264", "H.264"}}};
  for (const auto& [code, name] : names) {
    if (fourcc == code) return name;
  }
  return {};
}

}  // namespace

void note_codec(SourceReader& reader, Codec codec) {
  if (!reader.codec.empty()) return;
  switch (codec) {
    case Codec::avc:
      reader.codec = "H.264";
      break;
    case Codec::hevc:
      reader.codec = "HEVC";
      break;
    case Codec::vvc:
      reader.codec = "VVC";
      break;
    case Codec::mpeg2:
      reader.codec = "MPEG-2";
      break;
    case Codec::mpeg4:
      reader.codec = "MPEG-4 Part 2";
      break;
    case Codec::unknown:
      break;
  }
}

void note_user_data(SourceReader& reader, std::string_view bytes) {
  if (!reader.made_by.empty()) return;
  static constexpr std::string_view user_data("\0\0\1\xb2", 4);
  constexpr std::size_t name_limit = 64;
  for (std::size_t at = bytes.find(user_data); at != std::string_view::npos;
       at = bytes.find(user_data, at + 4)) {
    std::string_view text = bytes.substr(at + 4, name_limit);
    text = text.substr(0, text.find(std::string_view("\0\0\1", 3)));
    // The byte 0 of the next start code, or of padding in front of it.
    while (!text.empty() && text.back() == '\0') text.remove_suffix(1);
    if (printable(text)) {
      reader.made_by = std::string(text);
      return;
    }
  }
}

void note_head_names(SourceReader& reader) {
  const std::string_view head = reader.head();
  if (head.starts_with("OggS")) {
    if (reader.made_by.empty()) reader.made_by = theora_name(head);
    if (reader.codec.empty() && head.find("\x80theora") != std::string_view::npos)
      reader.codec = "Theora";
  } else if (head.starts_with("DKIF") && reader.codec.empty()) {
    reader.codec = std::string(ivf_codec(slice(head, 8, 4)));
  }
}

}  // namespace corvalin::detail
