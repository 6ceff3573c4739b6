/*
 * Maps a container kind to its fixed name, a view of a string literal that stays valid for the
 * whole run.
 */
#include "core/located_settings.hpp"

namespace corvalin {

std::string_view container_name(Container container) {
  switch (container) {
    case Container::raw_stream:
      return "raw stream";
    case Container::mp4:
      return "MP4/MOV";
    case Container::matroska:
      return "Matroska";
    case Container::webm:
      return "WebM";
    case Container::mpeg_ts:
      return "MPEG-TS";
    case Container::m2ts:
      return "M2TS";
    case Container::avi:
      return "AVI";
    case Container::mpeg_ps:
      return "MPEG-PS";
    // Without a default label, compilers can warn when a new kind lacks its case.
    case Container::unknown:
      break;
  }
  return "unknown format";
}

}  // namespace corvalin
