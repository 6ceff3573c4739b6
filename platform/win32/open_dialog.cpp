#include "platform/open_dialog.hpp"

#include "platform/win32/native.hpp"

#include <commdlg.h>
#include <shlobj.h>

namespace platform {

std::string dialog_filter_text(const std::vector<TFileFilter>& filters) {
  std::string text;
  for (const TFileFilter& filter : filters) {
    text += filter.name;
    text += '\0';
    text += filter.patterns;
    text += '\0';
  }
  text += '\0';
  return text;
}

std::optional<std::string> OpenFileDialog(TForm* owner, const std::string& title) {
  const std::string filter = dialog_filter_text(stream_file_filters());
  // Long paths are up to 32,767 characters.
  std::string path(32768, '\0');
  OPENFILENAMEA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner ? win32::native(owner->Handle()) : nullptr;
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = path.data();
  dialog.nMaxFile = static_cast<DWORD>(path.size());
  dialog.lpstrTitle = title.c_str();
  dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER;
  if (!::GetOpenFileNameA(&dialog)) return std::nullopt;
  path.resize(path.find('\0'));
  return path;
}

}  // namespace platform

namespace platform {

std::optional<std::string> ChooseFolderDialog(TForm* owner, const std::string& title) {
  // The shell's folder browser gives 8-bit paths, as the drop does, and
  // needs nothing beyond shell32 (its newer look would need COM).
  BROWSEINFOA browse{};
  browse.hwndOwner = owner ? win32::native(owner->Handle()) : nullptr;
  browse.lpszTitle = title.c_str();
  browse.ulFlags = BIF_RETURNONLYFSDIRS;
  std::optional<std::string> chosen;
  if (PIDLIST_ABSOLUTE folder = ::SHBrowseForFolderA(&browse)) {
    std::string path(MAX_PATH, '\0');
    if (::SHGetPathFromIDListA(folder, path.data())) chosen = path.substr(0, path.find('\0'));
    ::ILFree(folder);
  }
  return chosen;
}

}  // namespace platform
