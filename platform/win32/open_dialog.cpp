#include "platform/open_dialog.hpp"
#include "platform/common/dialogs.hpp"

#include "platform/win32/native.hpp"

#include <commdlg.h>
#include <shlobj.h>

#include "core/utf16.hpp"
#include "platform/common/c_string.hpp"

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

std::optional<std::string> backend::open_file_dialog(TForm* owner, const std::string& title) {
  // The wide dialog: the ANSI one gives "?" for every character outside the
  // ANSI code page. The path comes back as UTF-8, as a drop gives it.
  const std::wstring filter = corvalin::to_wide(dialog_filter_text(stream_file_filters()));
  const std::wstring wide_title = corvalin::to_wide(title);
  // Long paths are up to 32,767 characters.
  std::wstring path(32768, L'\0');
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner ? win32::native(owner->Handle()) : nullptr;
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = path.data();
  dialog.nMaxFile = static_cast<DWORD>(path.size());
  dialog.lpstrTitle = wide_title.c_str();
  dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER;
  if (!::GetOpenFileNameW(&dialog)) return std::nullopt;
  path.resize(path.find(L'\0'));
  return corvalin::from_wide(path);
}

}  // namespace platform

namespace platform {

std::optional<std::string> backend::choose_folder_dialog(TForm* owner, const std::string& title) {
  // The shell's folder browser gives 8-bit paths, as the drop does, and
  // needs nothing beyond shell32 (its newer look would need COM).
  BROWSEINFOA browse{};
  browse.hwndOwner = owner ? win32::native(owner->Handle()) : nullptr;
  browse.lpszTitle = title.c_str();
  browse.ulFlags = BIF_RETURNONLYFSDIRS;
  std::optional<std::string> chosen;
  if (PIDLIST_ABSOLUTE folder = ::SHBrowseForFolderA(&browse)) {
    std::string path(MAX_PATH, '\0');
    if (::SHGetPathFromIDListA(folder, path.data())) chosen = std::string(c_string_part(path));
    ::ILFree(folder);
  }
  return chosen;
}

}  // namespace platform
