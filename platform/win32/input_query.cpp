// The question as a dialog of the system's own: a template made in memory
// (a static text, an edit box, OK and Cancel), so that the dialog manager
// gives it its keys (Enter, Esc, Tab) and its modal loop.
#include "platform/input_query.hpp"

#include "platform/win32/native.hpp"

#include <vector>

#include "core/utf16.hpp"

namespace platform::detail {
namespace {

constexpr WORD edit_id = 100;
constexpr WORD button_class = 0x0080;
constexpr WORD edit_class = 0x0081;
constexpr WORD static_class = 0x0082;

// A dialog template in memory: DLGTEMPLATE, then its items, each
// DLGITEMTEMPLATE starting on a DWORD boundary.
class DialogTemplate {
 public:
  DialogTemplate(DWORD style, short width, short height, const std::wstring& title, WORD items) {
    add_dword(style);
    add_dword(0);  // extended style
    words_.push_back(items);
    for (short value : {short{0}, short{0}, width, height})
      words_.push_back(static_cast<WORD>(value));
    words_.push_back(0);  // no menu
    words_.push_back(0);  // the dialog class
    add_text(title);
    words_.push_back(8);  // DS_SETFONT: the point size, then the face
    add_text(L"MS Sans Serif");
  }

  void add_item(DWORD style, short x, short y, short width, short height, WORD id,
                WORD window_class, const std::wstring& text) {
    if (words_.size() % 2 != 0) words_.push_back(0);
    add_dword(style | WS_CHILD | WS_VISIBLE);
    add_dword(0);
    for (short value : {x, y, width, height}) words_.push_back(static_cast<WORD>(value));
    words_.push_back(id);
    words_.push_back(0xFFFF);
    words_.push_back(window_class);
    add_text(text);
    words_.push_back(0);  // no creation data
  }

  [[nodiscard]] const DLGTEMPLATE* get() const {
    return reinterpret_cast<const DLGTEMPLATE*>(words_.data());
  }

 private:
  void add_dword(DWORD value) {
    words_.push_back(LOWORD(value));
    words_.push_back(HIWORD(value));
  }
  void add_text(const std::wstring& text) {
    for (wchar_t c : text) words_.push_back(static_cast<WORD>(c));
    words_.push_back(0);
  }

  std::vector<WORD> words_;
};

// The answer of the dialog being shown; dialogs are modal, one at a time.
std::optional<std::wstring>* answer_of_shown = nullptr;

INT_PTR CALLBACK dialog_procedure(::HWND dialog, ::UINT message, ::WPARAM wparam, ::LPARAM) {
  if (message == WM_INITDIALOG) return TRUE;  // the focus to the first control: the edit box
  if (message != WM_COMMAND) return FALSE;
  const WORD id = LOWORD(wparam);
  if (id == IDOK) {
    ::HWND edit = ::GetDlgItem(dialog, edit_id);
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(edit)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
    *answer_of_shown = std::move(text);
  }
  if (id == IDOK || id == IDCANCEL) {
    ::EndDialog(dialog, id);
    return TRUE;
  }
  return FALSE;
}

}  // namespace

std::optional<std::string> show_input_query(TForm* owner, const std::string& title,
                                            const std::string& prompt, const std::string& text) {
  DialogTemplate dialog(DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                        240, 62, corvalin::to_wide(title), 4);
  dialog.add_item(SS_LEFT, 7, 7, 226, 9, 0xFFFF, static_class, corvalin::to_wide(prompt));
  dialog.add_item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 18, 226, 13, edit_id, edit_class,
                  corvalin::to_wide(text));
  dialog.add_item(BS_DEFPUSHBUTTON | WS_TABSTOP, 129, 40, 50, 14, IDOK, button_class, L"OK");
  dialog.add_item(BS_PUSHBUTTON | WS_TABSTOP, 183, 40, 50, 14, IDCANCEL, button_class, L"Cancel");
  std::optional<std::wstring> answer;
  std::optional<std::wstring>* outer = answer_of_shown;
  answer_of_shown = &answer;
  const INT_PTR ended = ::DialogBoxIndirectParamW(::GetModuleHandleW(nullptr), dialog.get(),
                                                  owner ? win32::native(owner->Handle()) : nullptr,
                                                  dialog_procedure, 0);
  answer_of_shown = outer;
  if (ended != IDOK || !answer) return std::nullopt;
  return corvalin::from_wide(*answer);
}

}  // namespace platform::detail
