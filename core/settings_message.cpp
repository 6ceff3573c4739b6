#include "core/settings_message.hpp"

#include "core/byte_search.hpp"

namespace corvalin {

std::string_view encoder_name(Encoder encoder) {
  return encoder == Encoder::x264 ? "x264" : "x265";
}

std::optional<SettingsMessage> find_settings_message(std::string_view bytes) {
  static const ByteFinder x264(x264_message_id);
  static const ByteFinder x265(x265_message_id);
  const std::size_t at264 = x264.find(bytes);
  // A second message can only stand behind the first, so the x265 search
  // stops where the x264 one found its identifier.
  const std::size_t at265 =
      x265.find(bytes.substr(0, at264 == ByteFinder::npos ? bytes.size() : at264));
  const std::size_t at = at265 != ByteFinder::npos ? at265 : at264;
  if (at == ByteFinder::npos) return std::nullopt;
  const Encoder encoder = at265 != ByteFinder::npos ? Encoder::x265 : Encoder::x264;
  return SettingsMessage{{encoder, at},
                         std::string(settings_text(bytes.substr(at + x264_message_id.size())))};
}

}  // namespace corvalin
