#include "core/settings_header.hpp"

#include "core/parse.hpp"

namespace corvalin {

std::string_view settings_header(std::string_view settings_text) {
  const std::size_t marker = settings_text.find(options_marker);
  return marker == std::string_view::npos ? std::string_view{} : settings_text.substr(0, marker);
}

std::optional<Encoder> encoder_from_header(std::string_view header) {
  const std::size_t x264 = header.find("x264");
  const std::size_t x265 = header.find("x265");
  if (x264 == x265) return std::nullopt;  // both npos
  return x264 < x265 ? Encoder::x264 : Encoder::x265;
}

std::string_view encoder_version(Encoder encoder, std::string_view header) {
  std::size_t begin = std::string_view::npos;
  if (encoder == Encoder::x264) {
    begin = header.find("core ");
    if (begin != std::string_view::npos) begin += 5;
  } else {
    const std::size_t build = header.find("x265 (build ");
    const std::size_t dash = build == std::string_view::npos ? build : header.find(") - ", build);
    if (dash != std::string_view::npos) begin = dash + 4;
  }
  if (begin == std::string_view::npos) return {};
  const std::size_t end = header.find_first_of(": ", begin);
  return header.substr(begin, end == std::string_view::npos ? end : end - begin);
}

}  // namespace corvalin
