#include "platform/open_dialog.hpp"
#include "platform/common/dialogs.hpp"

#include "platform/win32/native.hpp"

#include <commdlg.h>
#include <shobjidl.h>

#include "core/utf16.hpp"

namespace platform {

std::string dialog_filter_text(const std::vector<TFileFilter>& filters) {
  std::string text;
  for (const TFileFilter& filter : filters) {
    text += filter.name;
    text += '\0';
    text += filter.patterns;
    text += '\0';
  }
  // One more NUL ends the whole list: name A with pattern *.a becomes A, NUL, *.a, NUL, NUL.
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

// The system's folder dialog of Vista on: wide, so a folder named in any
// script comes back whole, and a path of any length.
std::optional<std::string> backend::choose_folder_dialog(TForm* owner, const std::string& title) {
  const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  struct ComUse {
    bool initialised;
    ~ComUse() {
      if (initialised) ::CoUninitialize();
    }
  } use{SUCCEEDED(com)};
  IFileOpenDialog* dialog = nullptr;
  if (FAILED(::CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(&dialog)))) {
    throw Exception("Cannot show the folder dialog");
  }
  std::optional<std::string> chosen;
  FILEOPENDIALOGOPTIONS options = 0;
  dialog->GetOptions(&options);
  dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
  dialog->SetTitle(corvalin::to_wide(title).c_str());
  IShellItem* folder = nullptr;
  if (SUCCEEDED(dialog->Show(owner ? win32::native(owner->Handle()) : nullptr)) &&
      SUCCEEDED(dialog->GetResult(&folder))) {
    PWSTR path = nullptr;
    if (SUCCEEDED(folder->GetDisplayName(SIGDN_FILESYSPATH, &path))) {
      chosen = corvalin::from_wide(path);
      ::CoTaskMemFree(path);
    }
    folder->Release();
  }
  dialog->Release();
  return chosen;
}

}  // namespace platform
