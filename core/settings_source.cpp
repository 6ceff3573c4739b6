/*
 * Turns one ByteSource into settings text plus an account of where the text came from, and words
 * that origin for the user. The search for a message and the fallback to the fixed place go
 * through a single reader, so they share its head and its read budget. The wording functions work
 * from the filled SettingsSource or its parts and read no file.
 */
#include "core/settings_source.hpp"

#include <algorithm>

#include "core/byte_search.hpp"
#include "core/locate_detail.hpp"
#include "core/parse.hpp"

namespace corvalin {

FileSettings read_settings(ByteSource& source) {
  detail::SourceReader reader(source, detail::locate_head_size, locate_read_budget);
  LocatedSettings located = detail::locate_settings(reader);
  FileSettings result;
  // Container, facts and names are taken over before the message is tested, so a file without a
  // message keeps them too.
  result.source.container = located.container;
  result.facts = std::move(located.facts);
  result.source.made_by = std::move(located.made_by);
  result.source.codec = std::move(located.codec);
  if (located.message) {
    result.text = std::move(located.message->text);
    result.source.message = located.message->place;
    result.source.cut_bytes = located.message->cut_bytes;
    return result;
  }
  // The head holds all that readf would read, so the fixed-place text costs
  // no read of its own.
  result.text = settings_in_block(reader.read(settings_offset, settings_text_limit));
  static const ByteFinder marker(options_marker);
  result.source.marker_at_fixed_place = marker.find(result.text) != ByteFinder::npos;
  // Without the marker the block is not taken for settings, so nothing counts as cut.
  if (result.source.marker_at_fixed_place && result.text.size() == settings_text_limit) {
    // Starts where the first read ended. A stop byte 200 bytes into rest gives 200; with none,
    // find returns npos and min falls back to all of rest.
    const std::string_view rest =
        reader.read(settings_offset + settings_text_limit, settings_text_limit);
    result.source.cut_bytes = std::min(rest.find(stop_byte), rest.size());
  }
  return result;
}

FileSettings read_settings(const std::string& path) {
  FileSource file(path);
  FileSettings result = read_settings(file);
  file.close();
  return result;
}

std::string describe_message(const MessagePlace& place, Container container) {
  std::string line;
  // A tag outranks the encoder, so its line names no encoder even when one is known.
  if (!place.tag.empty()) {
    line =
        std::string(place.tag) + (place.audio_track ? " tag of the audio track in " : " tag in ");
  } else {
    line = place.encoder ? std::string(encoder_name(*place.encoder)) + " settings message in "
                         : std::string("settings message in ");
  }
  line += std::string(container_name(container)) + " at byte " + std::to_string(place.offset);
  if (place.scanned) line += ", found by scanning a damaged container";
  return line;
}

std::string settings_cut_message(std::uint64_t cut_bytes) {
  return "settings text cut at " + std::to_string(settings_text_limit) + " bytes (" +
         std::to_string(cut_bytes) + " bytes not shown)";
}

std::string describe_source(const SettingsSource& source) {
  switch (source.place()) {
    case SettingsSource::Place::located:
      return describe_message(*source.message, source.container);
    case SettingsSource::Place::fixed_place:
      return "fixed place, byte " + std::to_string(settings_offset);
    case SettingsSource::Place::not_found:
      break;
  }
  return "none";
}

}  // namespace corvalin
