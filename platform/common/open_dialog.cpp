/*
 * Supplies the open dialog's fixed type list, built on the first call and then shared by
 * reference.
 */
#include "platform/open_dialog.hpp"

namespace platform {

const std::vector<TFileFilter>& stream_file_filters() {
  static const std::vector<TFileFilter> filters = {
      {"Video streams",
       "*.264;*.h264;*.avc;*.265;*.h265;*.hevc;*.mp4;*.m4v;*.mov;*.mkv;*.webm;*.ts;*.m2ts;*.mts;"
       "*.avi"},
      {"All files", "*.*"},
  };
  return filters;
}

}  // namespace platform
