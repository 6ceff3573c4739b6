// Matroska and WebM tags: settings that a muxer, a front end or the user put
// in an ENCODER_SETTINGS or ENCODER_OPTIONS tag (aomenc writes its arguments
// so; opusenc calls it ENCODER_OPTIONS), and the ENCODER tag and WritingApp
// that name the encoder of a file that holds no settings. mkvpropedit puts
// the Tags element at the file's end, behind the clusters: the SeekHead says
// where.
#include <algorithm>

#include "core/locate_ebml.hpp"
#include "core/settings_header.hpp"
#include "core/settings_message.hpp"
#include "core/tag_settings.hpp"

namespace corvalin::detail {
namespace {

constexpr std::uint32_t writing_app = 0x5741;
constexpr std::uint32_t seek = 0x4DBB;
constexpr std::uint32_t seek_id = 0x53AB;
constexpr std::uint32_t seek_position = 0x53AC;
constexpr std::uint32_t seek_head_id = 0x114D9B74;
constexpr std::uint32_t tag = 0x7373;
constexpr std::uint32_t targets = 0x63C0;
constexpr std::uint32_t tag_track_uid = 0x63C5;
constexpr std::uint32_t simple_tag = 0x67C8;
constexpr std::uint32_t tag_name = 0x45A3;
constexpr std::uint32_t tag_string = 0x4487;
constexpr std::size_t seek_limit = 8;

// Whom a Tag's Targets name: every track's UID there, none for the file.
enum class Target { file_or_video, audio, other };

struct Found {
  std::optional<SettingsMessage> video;  // global or the video track's
  std::optional<SettingsMessage> other;  // another track's
  std::string encoder;                   // ENCODER, global or on the video track
};

Target target_of(EbmlWalker& walker, const Element& element, const MatroskaNotes& notes) {
  bool names_video = false;
  bool names_audio = false;
  bool names_other = false;
  for (auto field = walker.element_at(element.begin, element.end); field;
       field = walker.element_at(field->end, element.end)) {
    if (field->id != tag_track_uid) continue;
    const std::uint64_t uid = walker.unsigned_value(*field);
    if (uid == 0 || uid == notes.video_uid) {
      names_video = true;
      continue;
    }
    bool audio = false;
    for (const auto& [other, type] : notes.other_uids) audio = audio || (other == uid && type == 2);
    names_audio = names_audio || audio;
    names_other = names_other || !audio;
  }
  if (names_video || (!names_audio && !names_other)) return Target::file_or_video;
  return names_audio ? Target::audio : Target::other;
}

void read_simple_tags(EbmlWalker& walker, const Element& parent, Target target, Found& found,
                      int depth) {
  for (auto simple = walker.element_at(parent.begin, parent.end); simple;
       simple = walker.element_at(simple->end, parent.end)) {
    if (simple->id != simple_tag) continue;
    // Copied: the reader's next read reuses the buffer a view points into.
    std::string name;
    std::optional<Element> value;
    bool nested = false;
    for (auto field = walker.element_at(simple->begin, simple->end); field;
         field = walker.element_at(field->end, simple->end)) {
      if (field->id == tag_name) name = walker.string_value(*field);
      if (field->id == tag_string) value = field;
      nested = nested || field->id == simple_tag;
    }
    // A SimpleTag may hold others that describe it; their names count alike.
    if (nested && depth < 2) read_simple_tags(walker, *simple, target, found, depth + 1);
    if (!value) continue;
    const std::string_view static_name = name == "ENCODER_SETTINGS"  ? "ENCODER_SETTINGS"
                                         : name == "ENCODER_OPTIONS" ? "ENCODER_OPTIONS"
                                                                     : "";
    if (!static_name.empty()) {
      std::optional<SettingsMessage>& slot =
          target == Target::file_or_video ? found.video : found.other;
      if (slot) continue;
      // Byte 0 ends a string value; the stop byte ends a settings text
      // wherever it comes from.
      const std::string_view bytes =
          settings_text(walker.string_value(*value, settings_text_limit));
      SettingsMessage message;
      message.text = tag_settings_text(static_name, bytes.substr(0, bytes.find('\0')));
      message.place.encoder = encoder_from_text(message.text);
      message.place.offset = value->begin;
      message.place.tag = static_name;
      message.place.audio_track = target == Target::audio;
      // A value that fills the read without an end is cut: what follows,
      // up to its end within as many bytes again, is counted.
      if (bytes.size() == settings_text_limit && bytes.find('\0') == std::string_view::npos) {
        const std::string_view more = walker.string_value(*value, 2 * settings_text_limit);
        const std::string_view rest = more.substr(std::min(more.size(), settings_text_limit));
        message.cut_bytes = std::min({rest.find(stop_byte), rest.find('\0'), rest.size()});
      }
      slot = std::move(message);
    } else if (name == "ENCODER" && target == Target::file_or_video && found.encoder.empty()) {
      const std::string_view bytes = walker.string_value(*value, 256);
      found.encoder = std::string(bytes.substr(0, bytes.find('\0')));
    }
  }
}

// The settings tags, and the ENCODER tags: the video track's, else the file's.
void read_tags(EbmlWalker& walker, const Element& tags, const MatroskaNotes& notes, Found& found,
               std::string& file_encoder) {
  for (auto entry = walker.element_at(tags.begin, tags.end); entry;
       entry = walker.element_at(entry->end, tags.end)) {
    if (entry->id != tag) continue;
    Target target = Target::file_or_video;
    bool track_named = false;
    for (auto field = walker.element_at(entry->begin, entry->end); field;
         field = walker.element_at(field->end, entry->end)) {
      if (field->id != targets) continue;
      target = target_of(walker, *field, notes);
      for (auto uid = walker.element_at(field->begin, field->end); uid;
           uid = walker.element_at(uid->end, field->end)) {
        track_named = track_named || uid->id == tag_track_uid;
      }
    }
    Found here;
    read_simple_tags(walker, *entry, target, here, 0);
    if (!found.video) found.video = std::move(here.video);
    if (!found.other) found.other = std::move(here.other);
    std::string& encoder = track_named ? found.encoder : file_encoder;
    if (encoder.empty()) encoder = here.encoder;
  }
}

// A muxer's name is no encoder's: ffmpeg's Lavf and mkvmerge write WritingApp
// for every file they mux.
bool names_a_muxer(std::string_view app) {
  return app.empty() || app.starts_with("Lavf") || app.starts_with("mkvmerge") ||
         app.starts_with("no_variable_data");
}

std::string_view codec_name(std::string_view codec_id) {
  constexpr std::pair<std::string_view, std::string_view> names[] = {
      {"V_AV1", "AV1"},
      {"V_VP9", "VP9"},
      {"V_VP8", "VP8"},
      {"V_MPEGH/ISO/HEVC", "HEVC"},
      {"V_MPEG4/ISO/AVC", "H.264"},
      {"V_MPEGI/ISO/VVC", "VVC"},
      {"V_MPEG2", "MPEG-2"},
      {"V_MPEG1", "MPEG-1"},
      {"V_MPEG4/ISO/ASP", "MPEG-4 Part 2"},
      {"V_MPEG4/ISO/SP", "MPEG-4 Part 2"},
      {"V_THEORA", "Theora"},
      {"V_MS/VFW/FOURCC", "VfW"},
  };
  for (const auto& [id, name] : names) {
    if (codec_id == id) return name;
  }
  return {};
}

}  // namespace

void read_info(EbmlWalker& walker, const Element& info, MatroskaNotes& notes) {
  for (auto field = walker.element_at(info.begin, info.end); field;
       field = walker.element_at(field->end, info.end)) {
    if (field->id == writing_app) {
      const std::string_view app = walker.string_value(*field, 256);
      notes.writing_app = std::string(app.substr(0, app.find('\0')));
    }
  }
}

void read_seek_head(EbmlWalker& walker, const Element& seek_head, MatroskaNotes& notes) {
  for (auto entry = walker.element_at(seek_head.begin, seek_head.end); entry;
       entry = walker.element_at(entry->end, seek_head.end)) {
    if (entry->id != seek) continue;
    std::uint64_t id = 0;
    std::optional<std::uint64_t> position;
    for (auto field = walker.element_at(entry->begin, entry->end); field;
         field = walker.element_at(field->end, entry->end)) {
      if (field->id == seek_id) {
        const std::string_view bytes = walker.string_value(*field, 4);
        id = big_endian(bytes, bytes.size());
      }
      if (field->id == seek_position) position = walker.unsigned_value(*field);
    }
    if (!position) continue;
    if (id == tags_id && notes.seek_tags.size() < seek_limit) notes.seek_tags.push_back(*position);
    if (id == seek_head_id && notes.seek_heads.size() < seek_limit)
      notes.seek_heads.push_back(*position);
  }
}

std::optional<SettingsMessage> search_tags(EbmlWalker& walker, MatroskaNotes& notes) {
  const Element& segment = notes.segment;
  const std::uint64_t length = segment.end - segment.begin;
  // A SeekHead may point to another, at the end, that lists the Tags.
  for (std::size_t i = 0; i < notes.seek_heads.size(); ++i) {
    if (notes.seek_heads[i] >= length) continue;
    const auto head = walker.element_at(segment.begin + notes.seek_heads[i], segment.end);
    if (head && head->id == seek_head_id) read_seek_head(walker, *head, notes);
  }
  std::vector<Element> all_tags;
  if (notes.tags) all_tags.push_back(*notes.tags);
  for (const std::uint64_t position : notes.seek_tags) {
    if (position >= length) continue;
    const auto element = walker.element_at(segment.begin + position, segment.end);
    if (element && element->id == tags_id && (!notes.tags || element->begin != notes.tags->begin))
      all_tags.push_back(*element);
  }
  Found found;
  std::string file_encoder;
  for (const Element& tags : all_tags) read_tags(walker, tags, notes, found, file_encoder);

  SourceReader& reader = walker.reader();
  if (reader.made_by.empty()) {
    if (!found.encoder.empty()) {
      reader.made_by = found.encoder;
    } else if (!names_a_muxer(file_encoder)) {
      reader.made_by = file_encoder;
    } else if (!names_a_muxer(notes.writing_app)) {
      reader.made_by = notes.writing_app;
    }
  }
  if (reader.codec.empty()) {
    reader.codec = std::string(
        codec_name(notes.video_codec_id.empty() ? notes.codec_id : notes.video_codec_id));
  }
  return found.video ? std::move(found.video) : std::move(found.other);
}

}  // namespace corvalin::detail
