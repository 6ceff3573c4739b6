#include "core/settings_message.hpp"

#include "core/byte_search.hpp"

namespace corvalin {

MessageInBytes find_settings_message(std::string_view bytes) {
  static const ByteFinder x264(x264_message_id);
  static const ByteFinder x265(x265_message_id);
  MessageInBytes message;
  const std::size_t at264 = x264.find(bytes);
  // A second message can only stand behind the first, so the x265 search
  // stops where the x264 one found its identifier.
  const std::size_t at265 =
      x265.find(bytes.substr(0, at264 == ByteFinder::npos ? bytes.size() : at264));
  if (at265 != ByteFinder::npos) {
    message.at = at265;
    message.encoder = Encoder::x265;
  } else if (at264 != ByteFinder::npos) {
    message.at = at264;
    message.encoder = Encoder::x264;
  } else {
    return message;
  }
  message.text = settings_text(bytes.substr(message.at + x264_message_id.size()));
  return message;
}

}  // namespace corvalin
