// The pane's messages: the edit control's own, the keys, the mouse, the
// scroll bar and the context menu, each turned into a step of the editing
// model or of the view.
#include "platform/win32/text_pane.hpp"

#include <algorithm>

#include "platform/win32/code_page_text.hpp"

namespace platform::win32 {
namespace {

// The menu's commands start at 1, because TrackPopupMenu returns 0 when nothing was chosen.
constexpr UINT kUndo = 1;
constexpr UINT kCut = 2;
constexpr UINT kCopy = 3;
constexpr UINT kPaste = 4;
constexpr UINT kDelete = 5;
constexpr UINT kSelectAll = 6;

}  // namespace

// Moves the caret, edits or scrolls for one key press; typed characters come separately, as
// WM_CHAR. The caret's line is looked up first, which also lays the text out that far, so
// starts_[line] is valid below.
void TextPane::key_down(::WPARAM key) {
  const bool shift = ::GetKeyState(VK_SHIFT) < 0;
  const bool control = ::GetKeyState(VK_CONTROL) < 0;
  const std::size_t line = line_at(model_.caret());
  const auto vertical = [&](long long lines) {
    // Set by the first vertical step and kept for the next, so that going down from x 120 across a
    // line only 40 wide comes back to 120 on a longer one.
    if (goal_x_ < 0) goal_x_ = x_of(starts_[line], model_.caret());
    // Includes the start behind the target line, so that both the line and its end are known.
    lay_out_lines(
        static_cast<std::size_t>(std::max<long long>(0, static_cast<long long>(line) + lines)) + 2);
    const long long to = std::clamp<long long>(static_cast<long long>(line) + lines, 0,
                                               static_cast<long long>(starts_.size()) - 1);
    const long long keep_goal = goal_x_;
    move_caret(offset_at_x(static_cast<std::size_t>(to), goal_x_), shift);
    goal_x_ = keep_goal;
  };
  // A key other than these four ends the vertical run, and the next one aims from the caret's own
  // x.
  if (key != VK_UP && key != VK_DOWN && key != VK_PRIOR && key != VK_NEXT) goal_x_ = -1;
  switch (key) {
    case VK_LEFT:
      model_.left(shift, control);
      return caret_moved();
    case VK_RIGHT:
      model_.right(shift, control);
      return caret_moved();
    case VK_UP:
      return vertical(-1);
    case VK_DOWN:
      return vertical(1);
    case VK_PRIOR:
      // Scrolls by a page before the caret moves by one, so the caret keeps its row on the screen
      // where the text allows. The line captured above is a line number, which scrolling does not
      // change.
      scroll_to(static_cast<long long>(top_line_) - visible_lines());
      return vertical(-visible_lines());
    case VK_NEXT:
      scroll_to(static_cast<long long>(top_line_) + visible_lines());
      return vertical(visible_lines());
    case VK_HOME:
      // The start of the screen line, which in wrapped text may lie inside a paragraph.
      return move_caret(control ? 0 : starts_[line], shift);
    case VK_END:
      return move_caret(control ? model_.text().size() : line_end(line), shift);
    case VK_DELETE:
      // Shift+Delete, Ctrl+Insert and Shift+Insert are the older keys for cut, copy and paste.
      if (shift) return cut();
      return edited(model_.delete_forward());
    case VK_INSERT:
      if (control) return copy();
      if (shift) return paste();
      return;
    default:
      break;
  }
  if (!control) return;
  switch (key) {
    case 'A':
      return select(0, model_.text().size());
    case 'C':
      return copy();
    case 'X':
      return cut();
    case 'V':
      return paste();
    case 'Z':
      return edited(model_.undo());
    default:
      return;
  }
}

// Claims the clipboard, select-all and undo keys that key_down carries out. The two lists belong
// together: a shortcut added there but not here is left open to the menus.
TWinControl::Impl::KeyClaim TextPane::claim_key(::WPARAM key) {
  const bool shift = ::GetKeyState(VK_SHIFT) < 0;
  const bool control = ::GetKeyState(VK_CONTROL) < 0;
  // AltGr is reported as Control with Alt, so this also leaves the characters typed with it alone.
  if (::GetKeyState(VK_MENU) < 0) return KeyClaim::none;
  const bool ctrl_alone = control && !shift;
  const bool shift_alone = shift && !control;
  const bool editing =
      (ctrl_alone && (key == 'A' || key == 'C' || key == 'X' || key == 'V' || key == 'Z')) ||
      (ctrl_alone && key == VK_INSERT) || (shift_alone && (key == VK_INSERT || key == VK_DELETE));
  return editing ? KeyClaim::claimed : KeyClaim::none;
}

void TextPane::context_menu(int x, int y) {
  if (x == -1 && y == -1) {  // from the keyboard: at the caret
    POINT at{0, 0};
    ::GetCaretPos(&at);
    ::ClientToScreen(hwnd, &at);
    x = at.x;
    // Below the caret's line, so that the menu does not cover it.
    y = at.y + line_height_;
  }
  const HMENU menu = ::CreatePopupMenu();
  const bool has_selection = model_.has_selection();
  const auto add = [&](UINT id, const wchar_t* caption, bool enabled) {
    ::AppendMenuW(menu, MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED), id, caption);
  };
  add(kUndo, L"&Undo", model_.can_undo());
  ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  add(kCut, L"Cu&t", has_selection);
  add(kCopy, L"&Copy", has_selection);
  // The system also offers CF_TEXT when a program put only Unicode text on the clipboard.
  add(kPaste, L"&Paste", ::IsClipboardFormatAvailable(CF_TEXT) != 0);
  add(kDelete, L"&Delete", has_selection);
  ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  add(kSelectAll, L"Select &All", !model_.text().empty());
  // TPM_RETURNCMD gives the choice back here instead of sending WM_COMMAND. A dismissed menu gives
  // 0 and ends in the default case.
  const auto chosen = static_cast<UINT>(
      ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, x, y, 0, hwnd, nullptr));
  ::DestroyMenu(menu);
  switch (chosen) {
    case kUndo:
      return edited(model_.undo());
    case kCut:
      return cut();
    case kCopy:
      return copy();
    case kPaste:
      return paste();
    case kDelete:
      // Replacing the selection with nothing deletes it without touching the clipboard.
      return edited(model_.replace_selection({}));
    case kSelectAll:
      return select(0, model_.text().size());
    default:
      return;
  }
}

void TextPane::mouse(::UINT message, ::WPARAM wparam, ::LPARAM lparam) {
  // Signed, because during a drag the captured pointer may be left of or above the pane.
  const int x = static_cast<short>(LOWORD(lparam));
  const int y = static_cast<short>(HIWORD(lparam));
  switch (message) {
    case WM_LBUTTONDOWN:
      ::SetFocus(hwnd);
      ::SetCapture(hwnd);
      dragging_ = true;
      goal_x_ = -1;
      // With Shift the press extends the selection from its anchor instead of starting anew.
      return move_caret(offset_at_point(x, y), (wparam & MK_SHIFT) != 0);
    case WM_MOUSEMOVE:
      if (!dragging_) return;
      // Dragging past an edge scrolls a line at a time.
      if (y < 0) scroll_to(static_cast<long long>(top_line_) - 1);
      // A partly visible bottom line already counts as past the edge. Each mouse move scrolls one
      // line, so holding the pointer still does not scroll.
      if (y >= visible_lines() * line_height_) scroll_to(static_cast<long long>(top_line_) + 1);
      return move_caret(offset_at_point(x, y), true);
    case WM_LBUTTONUP:
      if (dragging_) {
        // Cleared first, since ReleaseCapture sends WM_CAPTURECHANGED before it returns.
        dragging_ = false;
        ::ReleaseCapture();
      }
      return;
    case WM_LBUTTONDBLCLK: {
      const auto [from, to] = model_.word_at(offset_at_point(x, y));
      return select(from, to);
    }
    default:
      return;
  }
}

void TextPane::scroll_bar(WORD request) {
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  ::GetScrollInfo(hwnd, SB_VERT, &info);
  const auto top = static_cast<long long>(top_line_);
  switch (request) {
    case SB_LINEUP:
      return scroll_to(top - 1);
    case SB_LINEDOWN:
      return scroll_to(top + 1);
    case SB_PAGEUP:
      return scroll_to(top - visible_lines());
    case SB_PAGEDOWN:
      return scroll_to(top + visible_lines());
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      return scroll_to(info.nTrackPos);
    case SB_TOP:
      return scroll_to(0);
    case SB_BOTTOM:
      // The last line is known only once the whole text is laid out, so on a large text this does
      // the timer's remaining work at once. scroll_to then clamps the line count to the last full
      // page.
      lay_out_through(model_.text().size());
      return scroll_to(static_cast<long long>(starts_.size()));
    default:
      return;
  }
}

// Returns true when the message was answered here, with result as its answer, and false to leave
// it to the caller. Messages that change the text go through set_text or edited, which lay it out
// again.
bool TextPane::handle(::UINT message, ::WPARAM wparam, ::LPARAM lparam, ::LRESULT& result) {
  const std::string& text = model_.text();
  switch (message) {
    case WM_GETDLGCODE:
      // Asks a dialog for the characters and the arrow keys, but not for Tab, which stays free to
      // move between controls.
      result = DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
      return true;
    // The window is a Unicode one: the text crosses as the pane shows it,
    // each byte its code page character (code_page_text.hpp).
    case WM_SETTEXT: {
      std::string bytes;
      // A null pointer sets an empty text.
      for (const auto* c = reinterpret_cast<const wchar_t*>(lparam); c && *c; ++c) {
        bytes += code_page_byte(*c);
      }
      set_text(bytes);
      result = TRUE;
      return true;
    }
    case WM_GETTEXTLENGTH:
      result = static_cast<::LRESULT>(std::min<std::size_t>(text.size(), 0x7fffffff));
      return true;
    case WM_GETTEXT: {
      if (wparam == 0 || lparam == 0) {
        result = 0;
        return true;
      }
      // wparam counts the terminating null: room for 10 takes at most 9 characters. Each byte
      // becomes one wide character, so the same count serves for both.
      const std::size_t count = std::min<std::size_t>(text.size(), wparam - 1);
      const std::wstring shown = code_page_text(std::string_view(text).substr(0, count));
      auto* into = reinterpret_cast<wchar_t*>(lparam);
      std::copy_n(shown.data(), count, into);
      into[count] = L'\0';
      result = static_cast<::LRESULT>(count);
      return true;
    }
    case EM_GETSEL: {
      const auto start = static_cast<DWORD>(model_.sel_start());
      const auto end = static_cast<DWORD>(model_.sel_end());
      if (wparam) *reinterpret_cast<DWORD*>(wparam) = start;
      if (lparam) *reinterpret_cast<DWORD*>(lparam) = end;
      // The packed answer has 16 bits for each end and stops at 65535. The full offsets go out
      // through the two pointers.
      result = static_cast<::LRESULT>(
          MAKELONG(std::min<DWORD>(start, 0xffff), std::min<DWORD>(end, 0xffff)));
      return true;
    }
    case EM_SETSEL: {
      const auto start = static_cast<int>(wparam);
      const auto end = static_cast<int>(lparam);
      // A start of -1 drops the selection, and an end of -1 means the end of the text, so 0 and -1
      // select it all. The view does not scroll; EM_SCROLLCARET does that.
      if (start < 0) {
        select(model_.sel_end(), model_.sel_end());  // drops the selection, caret at its end
      } else {
        select(static_cast<std::size_t>(start),
               end < 0 ? text.size() : static_cast<std::size_t>(end));
      }
      goal_x_ = -1;
      result = 0;
      return true;
    }
    case EM_SCROLLCARET:
      scroll_caret_into_view();
      result = TRUE;
      return true;
    case EM_SETLIMITTEXT:  // no limit but memory's
      result = 0;
      return true;
    case EM_CANUNDO:
      result = model_.can_undo();
      return true;
    case EM_UNDO:
    case WM_UNDO:
      // edited() lays out again only when the model reports a change, so an undo with nothing to
      // take back costs nothing.
      edited(model_.undo());
      result = TRUE;
      return true;
    case WM_COPY:
      copy();
      return true;
    case WM_CUT:
      cut();
      return true;
    case WM_PASTE:
      paste();
      return true;
    case WM_CLEAR:
      edited(model_.replace_selection({}));
      return true;
    case WM_SETFONT:
      set_font(reinterpret_cast<HFONT>(wparam));
      return true;
    case WM_GETFONT:
      result = reinterpret_cast<::LRESULT>(font_);
      return true;
    case WM_TIMER:
      if (wparam != layout_timer) return false;
      continue_layout();
      return true;
    case WM_SIZE:
      // Only the width moves line breaks. A change of height alone needs just a new page size for
      // the scroll bar.
      if (client_width() != laid_out_width_) {
        layout();
      } else {
        update_scroll_bar();
      }
      return true;
    case WM_ERASEBKGND:
      result = 1;  // painting covers it all
      return true;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint marks the area as painted; without it the system would keep sending WM_PAINT.
      const HDC dc = ::BeginPaint(hwnd, &ps);
      paint(dc);
      ::EndPaint(hwnd, &ps);
      return true;
    }
    case WM_SETFOCUS:
      ::CreateCaret(hwnd, nullptr, 1, line_height_);
      // A new caret starts out hidden, so it is put in place before it is shown. place_caret works
      // here because the focus has already moved when this message arrives.
      place_caret();
      ::ShowCaret(hwnd);
      return true;
    case WM_KILLFOCUS:
      ::DestroyCaret();
      return true;
    case WM_SETCURSOR:
      // Over the border or the scroll bar the pane leaves the cursor to the default handling.
      if (LOWORD(lparam) == HTCLIENT) {
        ::SetCursor(::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_IBEAM)));
        result = TRUE;
        return true;
      }
      return false;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
      mouse(message, wparam, lparam);
      return true;
    case WM_CAPTURECHANGED:
      // Ends the drag when another window takes the capture and no button release will come.
      dragging_ = false;
      return true;
    case WM_CONTEXTMENU:
      // Signed, so that the -1, -1 of a menu opened from the keyboard arrives as such.
      context_menu(static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam)));
      return true;
    case WM_VSCROLL:
      scroll_bar(LOWORD(wparam));
      return true;
    case WM_MOUSEWHEEL: {
      // Fine wheels send parts of a notch, which add up here: three turns of 50 make 150, one
      // notch of 120, and 30 stay for the next. Turning the other way counts down the same way.
      wheel_rest_ += GET_WHEEL_DELTA_WPARAM(wparam);
      const int notches = wheel_rest_ / WHEEL_DELTA;
      wheel_rest_ -= notches * WHEEL_DELTA;
      // Three lines a notch; a positive turn is away from the user and scrolls up.
      scroll_to(static_cast<long long>(top_line_) - 3LL * notches);
      return true;
    }
    case WM_KEYDOWN:
      key_down(wparam);
      return true;
    case WM_CHAR:
      edited(model_.type(code_page_byte(static_cast<wchar_t>(wparam))));
      return true;
    default:
      return false;
  }
}

}  // namespace platform::win32
