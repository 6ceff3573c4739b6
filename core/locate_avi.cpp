// AVI: the message stands in the first video chunk of the movi list, an Annex B
// access unit, or in the extra bytes of the video format (strf).
#include <algorithm>

#include "core/locate_detail.hpp"

namespace corvalin::detail {
namespace {

struct Chunk {
  std::string id;  // four bytes
  std::uint64_t begin = 0;
  std::uint64_t end = 0;  // clipped to the parent
  std::string list_type;  // for a LIST: its type; its children start at begin + 4
};

class ChunkWalker {
 public:
  explicit ChunkWalker(SourceReader& reader) : reader_(reader) {}

  std::optional<Chunk> chunk_at(std::uint64_t at, std::uint64_t end) {
    if (at >= end || end - at < 8 || !reader_.step()) return std::nullopt;
    const std::string_view header = reader_.read(at, 12);
    if (header.size() < 8) return std::nullopt;
    const std::uint64_t size = little_endian32(header.substr(4));
    Chunk chunk;
    chunk.id = header.substr(0, 4);
    chunk.begin = at + 8;
    chunk.end = std::min(chunk.begin + size, end);
    if (chunk.id == "LIST" && header.size() == 12) chunk.list_type = header.substr(8);
    return chunk;
  }

  // Chunks are padded to an even size.
  static std::uint64_t next(const Chunk& chunk) {
    return chunk.end + (chunk.end - chunk.begin) % 2;
  }

 private:
  SourceReader& reader_;
};

Codec codec_of(std::string_view fourcc) {
  std::string upper(fourcc);
  for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  if (upper == "H264" || upper == "X264" || upper == "AVC1") return Codec::avc;
  if (upper == "HEVC" || upper == "H265" || upper == "X265" || upper == "HVC1") return Codec::hevc;
  if (upper == "XVID" || upper == "DIVX" || upper == "DX50" || upper == "FMP4" || upper == "MP4V")
    return Codec::mpeg4;
  if (upper == "MPG2" || upper == "MPEG") return Codec::mpeg2;
  return Codec::unknown;
}

struct Format {
  Codec codec = Codec::unknown;
  std::uint64_t extra_begin = 0;
  std::uint64_t extra_end = 0;
};

// The first video stream's format: strl lists inside hdrl.
Format read_format(SourceReader& reader, ChunkWalker& walker, const Chunk& hdrl) {
  Format format;
  for (auto strl = walker.chunk_at(hdrl.begin + 4, hdrl.end); strl;
       strl = walker.chunk_at(ChunkWalker::next(*strl), hdrl.end)) {
    if (strl->list_type != "strl") continue;
    bool video = false;
    for (auto item = walker.chunk_at(strl->begin + 4, strl->end); item;
         item = walker.chunk_at(ChunkWalker::next(*item), strl->end)) {
      if (item->id == "strh") video = reader.read(item->begin, 4) == "vids";
      // BITMAPINFOHEADER: 40 bytes, the compression code at 16, extra bytes behind.
      if (item->id == "strf" && video && item->end - item->begin >= 40) {
        format.codec = codec_of(reader.read(item->begin + 16, 4));
        format.extra_begin = item->begin + 40;
        format.extra_end = item->end;
        return format;
      }
    }
  }
  return format;
}

bool is_video_chunk(std::string_view id) {
  return id.size() == 4 && (id.substr(2) == "dc" || id.substr(2) == "db");
}

// The first video chunk in a movi list, inside its rec lists too.
std::optional<Chunk> first_video_chunk(ChunkWalker& walker, std::uint64_t begin, std::uint64_t end,
                                       int depth) {
  for (auto chunk = walker.chunk_at(begin, end); chunk;
       chunk = walker.chunk_at(ChunkWalker::next(*chunk), end)) {
    if (chunk->list_type == "rec " && depth < 2) {
      if (auto inner = first_video_chunk(walker, chunk->begin + 4, chunk->end, depth + 1)) {
        return inner;
      }
      continue;
    }
    if (is_video_chunk(chunk->id) && chunk->end > chunk->begin) return chunk;
  }
  return std::nullopt;
}

}  // namespace

std::optional<SettingsMessage> search_avi(SourceReader& reader) {
  ChunkWalker walker(reader);
  const std::uint64_t riff_size = little_endian32(reader.head().substr(4, 4));
  // Some writers leave the RIFF size 0 or wrong; the file's end bounds it then.
  const std::uint64_t end = riff_size < 4 ? reader.size() : std::min(reader.size(), 8 + riff_size);
  Format format;
  for (auto chunk = walker.chunk_at(12, end); chunk;
       chunk = walker.chunk_at(ChunkWalker::next(*chunk), end)) {
    if (chunk->list_type == "hdrl") {
      format = read_format(reader, walker, *chunk);
      if (auto found = search_record(reader, format.extra_begin, format.extra_end, format.codec))
        return found;
    } else if (chunk->list_type == "movi") {
      const auto video = first_video_chunk(walker, chunk->begin + 4, chunk->end, 0);
      if (!video) return std::nullopt;
      return search_annexb(reader, video->begin, video->end, format.codec);
    }
  }
  return std::nullopt;
}

}  // namespace corvalin::detail
