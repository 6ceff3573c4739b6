// The system's dialogs for choosing one existing file, or a folder, to open.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class TForm;

// One entry of the dialog's type list: a name and its patterns, separated
// by ";" ("*.mp4;*.mkv").
struct TFileFilter {
  std::string name;
  std::string patterns;
};

// "Video streams" (the raw stream and container extensions the reader
// knows), then "All files"; the first is chosen when the dialog opens.
[[nodiscard]] const std::vector<TFileFilter>& stream_file_filters();

// The filters in the form the backend's dialog takes: on Win32 the
// lpstrFilter of GetOpenFileNameW ("name\0patterns\0...\0\0"), on Qt the
// name filter of QFileDialog ("name (*.a *.b);;...").
[[nodiscard]] std::string dialog_filter_text(const std::vector<TFileFilter>& filters);

// Shows the dialog modal to owner with the title and stream_file_filters; the
// chosen path (8-bit, as the drop gives paths: UTF-8 on Windows), or nullopt when the user
// cancels.
[[nodiscard]] std::optional<std::string> OpenFileDialog(TForm* owner, const std::string& title);

// Shows the system's dialog for choosing an existing folder, modal to owner;
// the chosen folder's path (8-bit, as the drop gives paths), or nullopt when
// the user cancels.
[[nodiscard]] std::optional<std::string> ChooseFolderDialog(TForm* owner, const std::string& title);

// Tests answer both dialogs here instead of showing them: the hook is given
// the title and returns what the user would have chosen. An empty hook shows
// the dialogs again.
using TDialogHook = std::function<std::optional<std::string>(const std::string& title)>;
void SetDialogHook(TDialogHook hook);

}  // namespace platform
