/*
 * Finds out which encoder wrote a settings text, and which version, by plain substring searches.
 * The text is first cut at options_marker, so that words among the options cannot be mistaken for
 * an encoder's name; without a marker the header is empty and no encoder is found. The views
 * returned point into the caller's text, which must outlive them.
 */
#include "core/settings_header.hpp"

#include <array>
#include <utility>

#include "core/parse.hpp"

namespace corvalin {

std::string_view settings_header(std::string_view settings_text) {
  const std::size_t marker = settings_text.find(options_marker);
  return marker == std::string_view::npos ? std::string_view{} : settings_text.substr(0, marker);
}

std::optional<Encoder> encoder_from_header(std::string_view header) {
  static constexpr std::array<std::pair<std::string_view, Encoder>, 5> names{{
      {"x264", Encoder::x264},
      {"x265", Encoder::x265},
      {"Kvazaar", Encoder::kvazaar},
      {"uvg266", Encoder::uvg266},
      {"aomenc", Encoder::aomenc},
  }};
  std::optional<Encoder> first;
  std::size_t first_at = std::string_view::npos;
  for (const auto& [name, encoder] : names) {
    const std::size_t at = header.find(name);
    // The earliest name in the header wins, whatever the table's order. A missing name gives npos,
    // which is never smaller.
    if (at < first_at) {
      first_at = at;
      first = encoder;
    }
  }
  return first;
}

std::optional<Encoder> encoder_from_text(std::string_view settings_text) {
  const std::optional<Encoder> encoder = encoder_from_header(settings_header(settings_text));
  if (encoder != Encoder::x264) return encoder;
  // The deciding option lies behind the header, so the whole text is passed on.
  return message_encoder(Encoder::x264, settings_text);
}

std::string_view encoder_version(Encoder encoder, std::string_view header) {
  std::size_t begin = std::string_view::npos;
  switch (encoder) {
    case Encoder::x264:
    case Encoder::x262:
      begin = header.find("core ");
      if (begin != std::string_view::npos) begin += 5;
      break;
    case Encoder::x265: {
      const std::size_t build = header.find("x265 (build ");
      const std::size_t dash = build == std::string_view::npos ? build : header.find(") - ", build);
      // The search starts at the build number, and 4 skips ") - ".
      if (dash != std::string_view::npos) begin = dash + 4;
      break;
    }
    case Encoder::kvazaar:
    case Encoder::uvg266:
      begin = header.find(" v. ");
      if (begin != std::string_view::npos) begin += 4;
      break;
    case Encoder::aomenc:
      begin = header.find("aomenc ");
      if (begin != std::string_view::npos) begin += 7;
      break;
  }
  if (begin == std::string_view::npos) return {};
  // "164 r3095" ends at the space, "3.5+1-f0c1022b6:[Linux]" at the colon; with neither, the rest
  // of the header is the version.
  const std::size_t end = header.find_first_of(": ", begin);
  return header.substr(begin, end == std::string_view::npos ? end : end - begin);
}

}  // namespace corvalin
