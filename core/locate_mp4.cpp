// MP4 and QuickTime: x265's message stands in the hvcC record of the sample
// description, x264's in the first sample, which the sample table points to
// wherever the index and the sample data stand in the file. A fragmented file
// (DASH, CMAF, ffmpeg's frag_* flags) has no samples in its index; the video
// track's first fragment points to its first sample, whatever track's
// fragment comes first; a media segment without its init segment is searched
// in the track whose first sample starts as video does.
#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "core/locate_detail.hpp"

namespace corvalin::detail {
namespace {

constexpr std::uint32_t fourcc(const char (&name)[5]) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(name[0])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(name[1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(name[2])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(name[3]));
}

struct Box {
  std::uint32_t type = 0;
  std::uint64_t start = 0;  // the header
  std::uint64_t begin = 0;  // the payload, behind the header
  std::uint64_t end = 0;    // clipped to the parent: a box may not claim more
};

struct VideoTrack {
  std::uint32_t id = 0;  // tkhd's track_ID, which the fragments name
  Codec codec = Codec::unknown;
  std::uint64_t record_begin = 0;
  std::uint64_t record_end = 0;
  int length_size = 4;
  // MPEG-2 and MPEG-4 Part 2 video (mp4v): samples as start-code streams,
  // whose codec their first start code tells.
  bool start_codes = false;
  std::uint64_t first_sample = 0;
  std::uint64_t first_sample_size = 0;
  bool has_sample = false;
};

class BoxWalker {
 public:
  explicit BoxWalker(SourceReader& reader) : reader_(reader) {}

  // The box whose header starts at `at` inside a parent ending at `end`.
  std::optional<Box> box_at(std::uint64_t at, std::uint64_t end) {
    if (at >= end || end - at < 8 || !reader_.step()) return std::nullopt;
    const std::string_view header = reader_.read(at, 16);
    if (header.size() < 8) return std::nullopt;
    std::uint64_t size = big_endian(header, 4);
    std::uint64_t header_size = 8;
    if (size == 1) {
      if (header.size() < 16) return std::nullopt;
      size = big_endian(header.substr(8), 8);
      header_size = 16;
    } else if (size == 0) {
      size = end - at;  // to the end of the parent
    }
    if (size < header_size || header_size > end - at) return std::nullopt;
    const auto type = static_cast<std::uint32_t>(big_endian(header.substr(4), 4));
    return Box{type, at, at + header_size, size > end - at ? end : at + size};
  }

  // The first child of the given type among the boxes in [begin, end).
  std::optional<Box> child(std::uint64_t begin, std::uint64_t end, std::uint32_t type) {
    for (auto box = box_at(begin, end); box; box = box_at(box->end, end)) {
      if (box->type == type) return box;
    }
    return std::nullopt;
  }

  std::optional<Box> path(Box box, std::initializer_list<std::uint32_t> types) {
    for (const std::uint32_t type : types) {
      auto next = child(box.begin, box.end, type);
      if (!next) return std::nullopt;
      box = *next;
    }
    return box;
  }

  std::string_view read(std::uint64_t at, std::size_t count) { return reader_.read(at, count); }
  SourceReader& reader() { return reader_; }
  [[nodiscard]] std::uint64_t size() const { return reader_.size(); }

 private:
  SourceReader& reader_;
};

Codec codec_of_entry(std::uint32_t type) {
  switch (type) {
    case fourcc("avc1"):
    case fourcc("avc3"):
      return Codec::avc;
    case fourcc("hvc1"):
    case fourcc("hev1"):
      return Codec::hevc;
    default:
      return Codec::unknown;
  }
}

// What a visual sample entry names: its codec by its type, and the encoder
// in its compressor name (32 bytes at 42, the first its length), where ffmpeg
// puts "Lavc59.37.100 libsvtav1".
void note_entry_names(BoxWalker& walker, const Box& entry) {
  SourceReader& reader = walker.reader();
  constexpr std::array<std::pair<std::uint32_t, std::string_view>, 8> codecs{{
      {fourcc("avc1"), "H.264"},
      {fourcc("avc3"), "H.264"},
      {fourcc("hvc1"), "HEVC"},
      {fourcc("hev1"), "HEVC"},
      {fourcc("av01"), "AV1"},
      {fourcc("vp09"), "VP9"},
      {fourcc("vp08"), "VP8"},
      {fourcc("mp4v"), "MPEG-4 Visual"},
  }};
  for (const auto& [type, name] : codecs) {
    if (entry.type == type && reader.codec.empty()) reader.codec = name;
  }
  const std::string_view name = walker.read(entry.begin + 42, 32);
  if (name.empty() || !reader.made_by.empty()) return;
  const std::size_t length = std::min<std::size_t>(static_cast<unsigned char>(name[0]), 31);
  std::string_view text = name.substr(1, length);
  text = text.substr(0, text.find('\0'));
  // Muxers name the format there ("AVC Coding", "HEVC Coding"), not an encoder.
  if (!text.ends_with(" Coding")) reader.made_by = std::string(text);
}

// The first entry of stsd, when it describes H.264, HEVC, MPEG-2 or MPEG-4
// Part 2 video.
bool read_description(BoxWalker& walker, const Box& stsd, VideoTrack& track) {
  const auto entry = walker.box_at(stsd.begin + 8, stsd.end);  // version, flags, count
  if (!entry) return false;
  note_entry_names(walker, *entry);
  track.codec = codec_of_entry(entry->type);
  track.start_codes = entry->type == fourcc("mp4v");
  if (track.codec == Codec::unknown && !track.start_codes) return false;
  // A visual sample entry has 78 bytes of fields in front of its boxes.
  const std::uint32_t record_type = track.start_codes           ? fourcc("esds")
                                    : track.codec == Codec::avc ? fourcc("avcC")
                                                                : fourcc("hvcC");
  if (const auto record = walker.child(entry->begin + 78, entry->end, record_type)) {
    track.record_begin = record->begin;
    track.record_end = record->end;
    track.length_size = nal_length_size(walker.reader(), track.codec, record->begin, record->end);
  }
  return true;
}

void read_first_sample(BoxWalker& walker, const Box& stbl, VideoTrack& track) {
  std::uint64_t offset = 0;
  if (const auto stco = walker.child(stbl.begin, stbl.end, fourcc("stco"))) {
    const std::string_view table = walker.read(stco->begin, 12);
    if (table.size() < 12 || big_endian(table.substr(4), 4) == 0) return;
    offset = big_endian(table.substr(8), 4);
  } else if (const auto co64 = walker.child(stbl.begin, stbl.end, fourcc("co64"))) {
    const std::string_view table = walker.read(co64->begin, 16);
    if (table.size() < 16 || big_endian(table.substr(4), 4) == 0) return;
    offset = big_endian(table.substr(8), 8);
  } else {
    return;
  }
  const auto stsz = walker.child(stbl.begin, stbl.end, fourcc("stsz"));
  if (!stsz) return;
  const std::string_view sizes = walker.read(stsz->begin, 16);
  if (sizes.size() < 12 || big_endian(sizes.substr(8), 4) == 0) return;
  std::uint64_t size = big_endian(sizes.substr(4), 4);  // one size for every sample
  if (size == 0) {
    if (sizes.size() < 16) return;
    size = big_endian(sizes.substr(12), 4);
  }
  if (offset >= walker.size()) return;
  track.first_sample = offset;
  track.first_sample_size = std::min(size, walker.size() - offset);
  track.has_sample = true;
}

std::optional<VideoTrack> video_track(BoxWalker& walker, const Box& moov) {
  for (auto trak = walker.child(moov.begin, moov.end, fourcc("trak")); trak;
       trak = walker.box_at(trak->end, moov.end)) {
    if (trak->type != fourcc("trak")) continue;
    if (const auto hdlr = walker.path(*trak, {fourcc("mdia"), fourcc("hdlr")})) {
      // version and flags, pre_defined, then handler_type
      if (big_endian(walker.read(hdlr->begin + 8, 4), 4) != fourcc("vide")) continue;
    }
    const auto stbl = walker.path(*trak, {fourcc("mdia"), fourcc("minf"), fourcc("stbl")});
    if (!stbl) continue;
    const auto stsd = walker.child(stbl->begin, stbl->end, fourcc("stsd"));
    VideoTrack track;
    if (!stsd || !read_description(walker, *stsd, track)) continue;
    if (const auto tkhd = walker.child(trak->begin, trak->end, fourcc("tkhd"))) {
      // Version 1 has 64-bit creation and modification times in front of the id.
      const std::string_view head = walker.read(tkhd->begin, 24);
      const std::size_t at = !head.empty() && head[0] == 1 ? 20 : 12;
      if (head.size() >= at + 4)
        track.id = static_cast<std::uint32_t>(big_endian(head.substr(at), 4));
    }
    read_first_sample(walker, *stbl, track);
    return track;
  }
  return std::nullopt;
}

// The first sample of one track in a movie fragment.
struct FragmentSample {
  std::uint32_t track_id = 0;
  std::uint64_t offset = 0;
  std::uint64_t size = 0;  // 0 when the fragment does not say
};

// The first sample of each track fragment (traf) in a moof: tfhd gives the
// base offset (its own, else the moof's start, which is also what
// default-base-is-moof says), trun the offset from there and the sample's size.
std::vector<FragmentSample> fragment_samples(BoxWalker& walker, const Box& moof) {
  std::vector<FragmentSample> samples;
  for (auto traf = walker.child(moof.begin, moof.end, fourcc("traf")); traf;
       traf = walker.box_at(traf->end, moof.end)) {
    if (traf->type != fourcc("traf")) continue;
    const auto tfhd = walker.child(traf->begin, traf->end, fourcc("tfhd"));
    const auto trun = walker.child(traf->begin, traf->end, fourcc("trun"));
    if (!tfhd || !trun) continue;
    // flags; track_ID; then optional base_data_offset, sample_description_index,
    // default_sample_duration, default_sample_size
    const std::string_view header = walker.read(tfhd->begin, 32);
    if (header.size() < 8) continue;
    FragmentSample sample;
    sample.track_id = static_cast<std::uint32_t>(big_endian(header.substr(4), 4));
    const std::uint64_t header_flags = big_endian(header, 4) & 0xffffff;
    std::uint64_t base = moof.start;
    std::size_t at = 8;
    if (header_flags & 0x01) {
      base = big_endian(slice(header, at, 8), 8);
      at += 8;
    }
    at += (header_flags & 0x02 ? 4 : 0) + (header_flags & 0x08 ? 4 : 0);
    if (header_flags & 0x10) sample.size = big_endian(slice(header, at, 4), 4);
    // flags; sample_count; then optional data_offset, first_sample_flags, and
    // the first sample's duration and size
    const std::string_view run = walker.read(trun->begin, 24);
    if (run.size() < 8 || big_endian(run.substr(4), 4) == 0) continue;
    const std::uint64_t run_flags = big_endian(run, 4) & 0xffffff;
    sample.offset = base;
    at = 8;
    if (run_flags & 0x001) {
      sample.offset += static_cast<std::int32_t>(big_endian(slice(run, at, 4), 4));
      at += 4;
    }
    at += (run_flags & 0x004 ? 4 : 0) + (run_flags & 0x100 ? 4 : 0);
    if (run_flags & 0x200) sample.size = big_endian(slice(run, at, 4), 4);
    if (sample.offset < walker.size()) samples.push_back(sample);
  }
  return samples;
}

void take_sample(const FragmentSample& sample, std::uint64_t file_size, VideoTrack& track) {
  const std::uint64_t rest = file_size - sample.offset;
  track.first_sample = sample.offset;
  // An unknown size reaches to the end: the search stops at the first picture.
  track.first_sample_size = sample.size == 0 ? rest : std::min(sample.size, rest);
  track.has_sample = true;
}

}  // namespace

std::optional<SettingsMessage> search_mp4(SourceReader& reader) {
  BoxWalker walker(reader);
  std::optional<Box> mdat;
  std::optional<VideoTrack> track;
  const std::uint64_t end = reader.size();
  for (auto box = walker.box_at(0, end); box; box = walker.box_at(box->end, end)) {
    if (box->type == fourcc("mdat") && !mdat) mdat = box;
    if (box->type == fourcc("moov") && !track) {
      track = video_track(walker, *box);
      if (!track) {
        reader.damaged = true;  // or a file without video, where a scan finds nothing
        return std::nullopt;
      }
    }
    if (box->type == fourcc("moof") && !track) {
      // A media segment alone: no moov names the video track, its codec or
      // its length size. A sample whose first NAL unit is AVC or HEVC is taken
      // as the video's, with the 4-byte lengths that muxers write.
      for (const FragmentSample& sample : fragment_samples(walker, *box)) {
        VideoTrack guess;
        guess.codec = codec_of_first_nal(reader.read(sample.offset + guess.length_size, 2));
        if (guess.codec == Codec::unknown) continue;
        take_sample(sample, end, guess);
        track = guess;
        break;
      }
      if (!track) return std::nullopt;
    }
    if (box->type == fourcc("moof") && track && !track->has_sample) {
      for (const FragmentSample& sample : fragment_samples(walker, *box)) {
        if (sample.track_id == track->id) {
          take_sample(sample, end, *track);
          break;
        }
      }
    }
    if (track && track->has_sample) break;
  }
  if (!track) {
    reader.damaged = true;  // neither a moov nor a fragment: the index is missing
    return std::nullopt;
  }
  if (auto found = search_record(reader, track->record_begin, track->record_end, track->codec))
    return found;
  if (track->has_sample && track->start_codes) {
    return search_annexb(reader, track->first_sample,
                         track->first_sample + track->first_sample_size, Codec::unknown);
  }
  if (track->has_sample) {
    return search_sample(reader, track->first_sample,
                         track->first_sample + track->first_sample_size, track->length_size,
                         track->codec);
  }
  // Fragments that name no track of moov: the first mdat, as most files
  // with one track have it.
  if (mdat) return search_sample(reader, mdat->begin, mdat->end, track->length_size, track->codec);
  return std::nullopt;
}

}  // namespace corvalin::detail
