#include "core/settings_message.hpp"

#include <algorithm>
#include <array>

#include "core/byte_search.hpp"

namespace corvalin {

std::string_view encoder_name(Encoder encoder) {
  switch (encoder) {
    case Encoder::x264:
      return "x264";
    case Encoder::x265:
      return "x265";
    case Encoder::x262:
      return "x262";
    case Encoder::kvazaar:
      return "kvazaar";
    case Encoder::uvg266:
      return "uvg266";
    case Encoder::aomenc:
      break;
  }
  return "aomenc";
}

bool has_preset_data(Encoder encoder) {
  return encoder == Encoder::x264 || encoder == Encoder::x265;
}

namespace {

const ByteFinder& start_code() {
  static const ByteFinder finder(std::string_view("\0\0\1", 3));
  return finder;
}

// Where the message that begins bytes ends: its first stop byte or start
// code, or the end of bytes.
std::size_t message_end(std::string_view bytes) {
  const std::size_t end = std::min(bytes.find(stop_byte), start_code().find(bytes));
  return std::min(end, bytes.size());
}

}  // namespace

std::string_view message_text(std::string_view bytes) {
  bytes = settings_text(bytes);
  const std::size_t end = start_code().find(bytes);
  return end == ByteFinder::npos ? bytes : bytes.substr(0, end);
}

Encoder message_encoder(Encoder id_encoder, std::string_view text) {
  if (id_encoder == Encoder::kvazaar && text.starts_with("uvg266")) return Encoder::uvg266;
  if (id_encoder == Encoder::x264) {
    // An option stands behind a space; the first one behind the marker.
    static const ByteFinder mpeg2(" mpeg2=1");
    for (std::size_t at = mpeg2.find(text); at != ByteFinder::npos; at = mpeg2.find(text, at + 1)) {
      const std::size_t behind = at + mpeg2.size();
      if (behind == text.size() || text[behind] == ' ' || text[behind] == '\0')
        return Encoder::x262;
    }
  }
  return id_encoder;
}

std::optional<SettingsMessage> find_settings_message(std::string_view bytes) {
  struct Identifier {
    ByteFinder finder;
    Encoder encoder;
  };
  static const std::array<Identifier, 3> identifiers{
      {{ByteFinder(x264_message_id), Encoder::x264},
       {ByteFinder(x265_message_id), Encoder::x265},
       {ByteFinder(kvazaar_message_id), Encoder::kvazaar}}};
  // Only the first message counts, so each search stops where an earlier one
  // found its identifier.
  std::size_t at = ByteFinder::npos;
  Encoder encoder = Encoder::x264;
  for (const Identifier& id : identifiers) {
    const std::size_t found = id.finder.find(bytes.substr(0, std::min(at, bytes.size())));
    if (found != ByteFinder::npos) {
      at = found;
      encoder = id.encoder;
    }
  }
  if (at == ByteFinder::npos) return std::nullopt;
  const std::string_view text = message_text(bytes.substr(at + x264_message_id.size()));
  SettingsMessage message;
  message.place.encoder = message_encoder(encoder, text);
  message.place.offset = at;
  message.text = text;
  // Only a text as long as the limit can have been cut; the rest of bytes
  // says how much of the message lies behind it.
  // (A start code across the limit ends the message at the limit.)
  if (text.size() == settings_text_limit) {
    const std::size_t end = message_end(bytes.substr(at + x264_message_id.size()));
    message.cut_bytes = std::max(end, text.size()) - text.size();
  }
  return message;
}

}  // namespace corvalin
