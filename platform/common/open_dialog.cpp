/*
 * Sends both questions, for a file and for a folder, to one shared hook while it is set, and to
 * the backend's dialogs otherwise.
 */
#include "platform/open_dialog.hpp"

#include <utility>

#include "platform/common/dialogs.hpp"

namespace platform {
namespace {

// The function-local static is built on first use, so a hook can be set even while another file's
// statics are being initialised.
TDialogHook& dialog_hook() {
  static TDialogHook hook;
  return hook;
}

}  // namespace

const std::vector<TFileFilter>& stream_file_filters() {
  static const std::vector<TFileFilter> filters = {
      {"Video streams",
       "*.264;*.h264;*.avc;*.265;*.h265;*.hevc;*.mp4;*.m4v;*.mov;*.mkv;*.webm;*.ts;*.m2ts;*.mts;"
       "*.avi"},
      {"All files", "*.*"},
  };
  return filters;
}

std::optional<std::string> OpenFileDialog(TForm* owner, const std::string& title) {
  if (dialog_hook()) return dialog_hook()(title);
  return backend::open_file_dialog(owner, title);
}

std::optional<std::string> ChooseFolderDialog(TForm* owner, const std::string& title) {
  if (dialog_hook()) return dialog_hook()(title);
  return backend::choose_folder_dialog(owner, title);
}

void SetDialogHook(TDialogHook hook) {
  dialog_hook() = std::move(hook);
}

}  // namespace platform
