/*
 * A text editing window that holds its bytes in one string and does its own layout, drawing and
 * scrolling. Messages enter through handle(), which turns them into changes of text, selection or
 * scroll position. Typing, pasting and deleting go through replace_selection(), which saves the
 * undo state before it edits. layout() then rebuilds the table of line starts that drawing, hit
 * testing and caret placement read, so it must run after a change of text, font or wrap width and
 * before any of those. Positions are byte offsets; anchor is the fixed end of the selection and
 * caret the moving one.
 */
#include "platform/win32/text_pane.hpp"

#include <algorithm>
#include <tuple>

#include "platform/clipboard.hpp"

namespace platform::win32 {
namespace {

// Menu ids start at 1 because the popup menu returns 0 when nothing is chosen.
constexpr UINT kUndo = 1;
constexpr UINT kCut = 2;
constexpr UINT kCopy = 3;
constexpr UINT kPaste = 4;
constexpr UINT kDelete = 5;
constexpr UINT kSelectAll = 6;

// Punctuation counts as part of a word, so "foo.bar" is a single one.
bool is_word_byte(char c) {
  return c != ' ' && c != '\t' && c != '\r' && c != '\n';
}

}  // namespace

void TextPane::create() {
  DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  if (vertical_scroll_bar) style |= WS_VSCROLL;
  create_window(WS_EX_CLIENTEDGE, "CorvalinPane", style);
  // Needs the window to exist, as the font is measured on its device context; it also does the
  // first layout.
  set_font(ui_font());
}

void TextPane::set_word_wrap(bool on) {
  if (word_wrap == on) return;
  word_wrap = on;
  // Wrapped lines fit the pane, and scroll_caret_into_view() leaves scroll_x alone while wrapping,
  // so an old sideways offset would stay.
  scroll_x = 0;
  layout();
}

void TextPane::set_placeholder(std::string_view hint) {
  placeholder = hint;
  if (text.empty()) ::InvalidateRect(hwnd, nullptr, TRUE);
}

void TextPane::show_vertical_scroll_bar() {
  if (vertical_scroll_bar) return;
  vertical_scroll_bar = true;
  ::ShowScrollBar(hwnd, SB_VERT, TRUE);
  // The bar takes width from the client area, which moves the wrap points.
  layout();
}

int TextPane::width_of(unsigned char byte) const {
  return widths[byte];
}

void TextPane::set_font(HFONT new_font) {
  font = new_font;
  const HDC dc = ::GetDC(hwnd);
  const HGDIOBJ old = ::SelectObject(dc, font);
  INT advances[256] = {};
  ::GetCharWidth32A(dc, 0, 255, advances);
  TEXTMETRICA metrics{};
  ::GetTextMetricsA(dc, &metrics);
  ::SelectObject(dc, old);
  ::ReleaseDC(hwnd, dc);
  std::copy(std::begin(advances), std::end(advances), widths.begin());
  // A tab advances as far as eight average characters, as in the edit
  // control's default tab stops.
  widths['\t'] = 8 * std::max<int>(1, metrics.tmAveCharWidth);
  // Line break bytes get no width, so a lone CR inside a line does not shift what follows it.
  widths['\r'] = 0;
  widths['\n'] = 0;
  // Later code divides by this height, so it must not be 0.
  line_height = std::max<int>(1, metrics.tmHeight);
  laid_out_width = -1;
  layout();
}

int TextPane::client_width() const {
  RECT client{};
  ::GetClientRect(hwnd, &client);
  // Never below 1: line_starts() takes a wrap width of 0 as no wrapping at all.
  return std::max<int>(1, client.right - 2);  // a pixel of margin on each side
}

int TextPane::visible_lines() const {
  RECT client{};
  ::GetClientRect(hwnd, &client);
  // Counts whole lines only. At least 1, so that a page step in a tiny pane still moves.
  return std::max<int>(1, (client.bottom - client.top) / line_height);
}

void TextPane::layout() {
  const int wrap = word_wrap ? client_width() : 0;
  laid_out_width = client_width();
  // Keep the first line in view on the same text across a new layout.
  const std::size_t top_offset = starts[std::min(top_line, starts.size() - 1)];
  // Replaces the table that top_offset was just read from, so the order of these two steps
  // matters.
  starts = line_starts(text, widths, wrap);
  top_line = line_of(starts, std::min(top_offset, text.size()));
  update_scroll_bar();
  place_caret();
  ::InvalidateRect(hwnd, nullptr, TRUE);
}

void TextPane::update_scroll_bar() {
  if (!vertical_scroll_bar) return;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  // SIF_DISABLENOSCROLL greys the bar out when all lines fit instead of hiding it; hiding would
  // widen the client area and change the wrapping.
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  info.nMin = 0;
  // The range is inclusive and the thumb stops at nMax - nPage + 1. With 100 lines and 20 visible
  // that is 99 - 20 + 1 = 80, the same last top line that scroll_to() allows.
  info.nMax = static_cast<int>(std::min<std::size_t>(starts.size() - 1, 0x7fffffff));
  info.nPage = static_cast<UINT>(visible_lines());
  info.nPos = static_cast<int>(std::min<std::size_t>(top_line, 0x7fffffff));
  ::SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
}

// Takes a signed line so that callers can pass top_line - 1 or a page less without checking;
// values out of range are clamped here.
void TextPane::scroll_to(long long line) {
  const long long last =
      std::max<long long>(0, static_cast<long long>(starts.size()) - visible_lines());
  const auto to = static_cast<std::size_t>(std::clamp<long long>(line, 0, last));
  if (to == top_line) return;
  top_line = to;
  update_scroll_bar();
  place_caret();
  ::InvalidateRect(hwnd, nullptr, TRUE);
}

void TextPane::scroll_caret_into_view() {
  const std::size_t line = line_of(starts, caret);
  const auto shown = static_cast<std::size_t>(visible_lines());
  if (line < top_line) {
    scroll_to(static_cast<long long>(line));
  } else if (line >= top_line + shown) {
    scroll_to(static_cast<long long>(line - shown + 1));
  }
  if (!word_wrap) {
    const long long x = x_of(starts[line], caret);
    const int width = client_width();
    long long wanted = scroll_x;
    if (x < scroll_x) wanted = std::max<long long>(0, x - width / 3);
    // Jumps further than needed so that the next few bytes need no scrolling. With width 300 and
    // the caret at 500, scroll_x becomes 300 and the caret shows at 200.
    if (x > scroll_x + width - 1) wanted = x - width * 2 / 3;
    if (wanted != scroll_x) {
      scroll_x = wanted;
      place_caret();
      ::InvalidateRect(hwnd, nullptr, TRUE);
    }
  }
}

// Adds up widths from the line's start, without the margin or scroll_x; callers apply those.
long long TextPane::x_of(std::size_t line_start, std::size_t offset) const {
  long long x = 0;
  for (std::size_t i = line_start; i < offset; ++i)
    x += width_of(static_cast<unsigned char>(text[i]));
  return x;
}

std::size_t TextPane::line_end(std::size_t line) const {
  // The last line has no following start, so it runs to the end of the text. A wrapped line has no
  // break to strip and ends exactly where the next begins.
  const std::size_t end = line + 1 < starts.size() ? starts[line + 1] : text.size();
  return drawn_end(text, starts[line], end);
}

std::size_t TextPane::offset_at_x(std::size_t line, long long x) const {
  const std::size_t end = line_end(line);
  std::size_t at = starts[line];
  long long left = 0;
  while (at < end) {
    const int width = width_of(static_cast<unsigned char>(text[at]));
    // The nearer side of the byte wins: at a width of 7, x of 0 to 3 stays in front of it and 4 or
    // more moves past.
    if (x < left + (width + 1) / 2) break;
    left += width;
    ++at;
  }
  // A wrapped line's trailing spaces end it; the caret stays before the last
  // one so that it shows on this line rather than at the next one's start.
  const bool wrapped = line + 1 < starts.size() && end == starts[line + 1];
  if (wrapped && at == end && at > starts[line]) --at;
  return at;
}

std::size_t TextPane::offset_at_point(int x, int y) const {
  // Rounds down for points above the pane, where plain division would round towards 0. With 13
  // pixel lines, y = -1 gives row -1 and y = -14 gives row -2.
  const long long row = y < 0 ? -1 - (-1 - y) / line_height : y / line_height;
  const long long line = std::clamp<long long>(static_cast<long long>(top_line) + row, 0,
                                               static_cast<long long>(starts.size()) - 1);
  // Undoes the one pixel margin and the sideways scroll that drawing applies.
  return offset_at_x(static_cast<std::size_t>(line), x - 1 + scroll_x);
}

void TextPane::place_caret() {
  // The caret exists only while this window has the focus, and SetCaretPos would otherwise move
  // another window's caret.
  if (::GetFocus() != hwnd) return;
  const std::size_t line = line_of(starts, caret);
  const long long row = static_cast<long long>(line) - static_cast<long long>(top_line);
  const long long x = 1 + x_of(starts[line], caret) - scroll_x;
  // The row just below the last whole line still counts, as part of it may show. Outside the view
  // the caret is parked at -100.
  const bool in_view = row >= 0 && row <= visible_lines() && x >= 0 && x <= client_width() + 1;
  ::SetCaretPos(in_view ? static_cast<int>(x) : -100,
                in_view ? static_cast<int>(row) * line_height : -100);
}

void TextPane::set_text(std::string_view bytes) {
  text.assign(bytes);
  anchor = caret = 0;
  top_line = 0;
  scroll_x = 0;
  goal_x = -1;
  // Loading a text is not an edit: the undo state is dropped and its memory given back.
  can_undo = false;
  undo_text.clear();
  undo_text.shrink_to_fit();
  // layout() looks up top_line in the old table before it rebuilds it, so the table must hold at
  // least one line that belongs to the new text.
  starts.assign(1, 0);
  layout();
}

void TextPane::select(std::size_t new_anchor, std::size_t new_caret) {
  // Offsets past the end are pulled back to it. Nothing scrolls here; EM_SCROLLCARET does that
  // separately.
  anchor = std::min(new_anchor, text.size());
  caret = std::min(new_caret, text.size());
  place_caret();
  ::InvalidateRect(hwnd, nullptr, TRUE);
}

void TextPane::replace_selection(std::string_view bytes) {
  // Bytes from the first NUL on are dropped, since WM_GETTEXT hands the text out as a
  // NUL-terminated string.
  bytes = bytes.substr(0, bytes.find('\0'));
  // Nothing to insert or remove, so the saved undo state must survive.
  if (bytes.empty() && anchor == caret) return;
  // The single undo step is a full copy of the text, taken with the selection before either
  // changes.
  undo_text = text;
  undo_selection = {anchor, caret};
  can_undo = true;
  const std::size_t start = sel_start();
  text.replace(start, sel_end() - start, bytes);
  anchor = caret = start + bytes.size();
  goal_x = -1;
  layout();
  scroll_caret_into_view();
}

void TextPane::undo() {
  if (!can_undo) return;
  const std::pair<std::size_t, std::size_t> was{anchor, caret};
  // Swapping rather than copying back makes a second undo a redo: after typing c behind "ab", undo
  // gives "ab" and the next one "abc".
  std::swap(text, undo_text);
  std::tie(anchor, caret) = undo_selection;
  undo_selection = was;
  layout();
  scroll_caret_into_view();
}

void TextPane::copy() const {
  if (anchor == caret) return;  // an empty selection leaves the clipboard alone
  try {
    Clipboard().SetAsText(std::string(selected()));
  } catch (const Exception&) {
    // Another program holds the clipboard: the copy reports no failure, as
    // the edit control's does not.
  }
}

void TextPane::cut() {
  if (anchor == caret) return;
  copy();
  replace_selection({});
}

void TextPane::paste() {
  std::string pasted;
  try {
    pasted = Clipboard().AsText();
  } catch (const Exception&) {
    // An unreadable clipboard leaves the selection as it was.
    return;
  }
  replace_selection(pasted);
}

void TextPane::move_caret(std::size_t to, bool extend) {
  caret = std::min(to, text.size());
  // Without extend the anchor follows, which collapses the selection.
  if (!extend) anchor = caret;
  place_caret();
  scroll_caret_into_view();
  ::InvalidateRect(hwnd, nullptr, TRUE);
}

void TextPane::key_down(::WPARAM key) {
  const bool shift = ::GetKeyState(VK_SHIFT) < 0;
  const bool control = ::GetKeyState(VK_CONTROL) < 0;
  const std::size_t line = line_of(starts, caret);
  const auto vertical = [&](long long lines) {
    // The column is taken at the first vertical move and kept for the following ones. From x =
    // 200, passing a line only 50 wide, the caret comes back to 200 on the next long line.
    if (goal_x < 0) goal_x = x_of(starts[line], caret);
    const long long to = std::clamp<long long>(static_cast<long long>(line) + lines, 0,
                                               static_cast<long long>(starts.size()) - 1);
    const long long keep_goal = goal_x;
    move_caret(offset_at_x(static_cast<std::size_t>(to), goal_x), shift);
    goal_x = keep_goal;
  };
  // Any other key ends the run of vertical moves, so the next one measures its column afresh.
  if (key != VK_UP && key != VK_DOWN && key != VK_PRIOR && key != VK_NEXT) goal_x = -1;
  switch (key) {
    case VK_LEFT:
      // A plain arrow with a selection only drops it, leaving the caret at the end on that side.
      if (!shift && anchor != caret) return move_caret(sel_start(), false);
      if (caret == 0) return move_caret(0, shift);
      if (control) {
        // Back over blanks, then over the word: from the end of "one two " to offset 4.
        std::size_t at = caret;
        while (at > 0 && !is_word_byte(text[at - 1])) --at;
        while (at > 0 && is_word_byte(text[at - 1])) --at;
        return move_caret(at, shift);
      }
      // A CR LF pair is one step, so the arrow does not stop between its two bytes.
      return move_caret(
          caret >= 2 && text.compare(caret - 2, 2, "\r\n") == 0 ? caret - 2 : caret - 1, shift);
    case VK_RIGHT:
      if (!shift && anchor != caret) return move_caret(sel_end(), false);
      if (caret >= text.size()) return move_caret(caret, shift);
      if (control) {
        // Over the rest of the word, then the blanks: from offset 1 in "one two" to 4.
        std::size_t at = caret;
        while (at < text.size() && is_word_byte(text[at])) ++at;
        while (at < text.size() && !is_word_byte(text[at])) ++at;
        return move_caret(at, shift);
      }
      return move_caret(text.compare(caret, 2, "\r\n") == 0 ? caret + 2 : caret + 1, shift);
    case VK_UP:
      return vertical(-1);
    case VK_DOWN:
      return vertical(1);
    case VK_PRIOR:
      // The view moves a page first and the caret then moves as many lines, so it keeps its row
      // unless an end of the text stops one of them.
      scroll_to(static_cast<long long>(top_line) - visible_lines());
      return vertical(-visible_lines());
    case VK_NEXT:
      scroll_to(static_cast<long long>(top_line) + visible_lines());
      return vertical(visible_lines());
    case VK_HOME:
      return move_caret(control ? 0 : starts[line], shift);
    case VK_END:
      return move_caret(control ? text.size() : line_end(line), shift);
    case VK_DELETE:
      if (shift) return cut();
      if (anchor == caret) {
        if (caret >= text.size()) return;
        // Stretches the selection over the next byte or CR LF pair and deletes that. The undo
        // state records the stretched selection, so undo brings the bytes back selected.
        caret = text.compare(caret, 2, "\r\n") == 0 ? caret + 2 : caret + 1;
      }
      return replace_selection({});
    case VK_INSERT:
      if (control) return copy();
      if (shift) return paste();
      return;
    default:
      break;
  }
  // The codes of letter keys equal the capital letters, whatever the state of Shift.
  if (!control) return;
  switch (key) {
    case 'A':
      return select(0, text.size());
    case 'C':
      return copy();
    case 'X':
      return cut();
    case 'V':
      return paste();
    case 'Z':
      return undo();
    default:
      return;
  }
}

void TextPane::character(char c) {
  const auto byte = static_cast<unsigned char>(c);
  if (byte == '\b') {
    if (anchor == caret) {
      if (caret == 0) return;
      // With the caret at 5 behind a CR LF, the anchor goes to 3 and the pair is deleted as a
      // selection.
      anchor = caret >= 2 && text.compare(caret - 2, 2, "\r\n") == 0 ? caret - 2 : caret - 1;
    }
    return replace_selection({});
  }
  // Enter arrives as a lone CR and is stored as a CR LF pair.
  if (byte == '\r') return replace_selection("\r\n");
  // Other control characters come from Ctrl and a letter, handled as keys.
  if (byte < 0x20 || byte == 0x7f) return;
  replace_selection(std::string_view(&c, 1));
}

void TextPane::context_menu(int x, int y) {
  if (x == -1 && y == -1) {  // from the keyboard: at the caret
    POINT at{0, 0};
    ::GetCaretPos(&at);
    ::ClientToScreen(hwnd, &at);
    x = at.x;
    // One line lower, so that the menu does not cover the caret's line.
    y = at.y + line_height;
  }
  const HMENU menu = ::CreatePopupMenu();
  const bool has_selection = anchor != caret;
  const auto add = [&](UINT id, const char* caption, bool enabled) {
    ::AppendMenuA(menu, MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED), id, caption);
  };
  add(kUndo, "&Undo", can_undo);
  ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  add(kCut, "Cu&t", has_selection);
  add(kCopy, "&Copy", has_selection);
  add(kPaste, "&Paste", ::IsClipboardFormatAvailable(CF_TEXT) != 0);
  add(kDelete, "&Delete", has_selection);
  ::AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  add(kSelectAll, "Select &All", !text.empty());
  // TPM_RETURNCMD gives the id back here instead of sending WM_COMMAND, so the menu can be
  // destroyed before the command runs.
  const auto chosen = static_cast<UINT>(
      ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, x, y, 0, hwnd, nullptr));
  ::DestroyMenu(menu);
  switch (chosen) {
    case kUndo:
      return undo();
    case kCut:
      return cut();
    case kCopy:
      return copy();
    case kPaste:
      return paste();
    case kDelete:
      return replace_selection({});
    case kSelectAll:
      return select(0, text.size());
    default:
      return;
  }
}

void TextPane::draw_line(HDC dc, std::size_t line, int y, const RECT& client) const {
  const std::size_t start = starts[line];
  const std::size_t end = line_end(line);
  const std::size_t low = sel_start();
  const std::size_t high = sel_end();
  long long x = 1 - scroll_x;
  std::vector<INT> advances;
  std::size_t run_start = start;
  // Runs of bytes drawn alike: same selection state, no tab inside.
  const auto flush = [&](std::size_t run_end, long long run_x) {
    if (run_end == run_start) return;
    const bool chosen = run_start >= low && run_start < high;
    ::SetTextColor(dc, ::GetSysColor(chosen ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    ::SetBkColor(dc, ::GetSysColor(chosen ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // Spans from the run's start to the current x, so a run must be flushed before x moves past
    // the byte that follows it.
    RECT box{static_cast<LONG>(run_x), y, static_cast<LONG>(x), y + line_height};
    // A tab gets only its background, as drawing it as text would show a glyph. Other runs pass
    // their own advances, which keeps the glyphs where caret placement and hit testing expect
    // them.
    if (text[run_start] == '\t') {
      ::ExtTextOutA(dc, box.left, y, ETO_OPAQUE, &box, "", 0, nullptr);
    } else {
      ::ExtTextOutA(dc, box.left, y, ETO_OPAQUE | ETO_CLIPPED, &box, text.data() + run_start,
                    static_cast<UINT>(run_end - run_start), advances.data());
    }
    advances.clear();
  };
  long long run_x = x;
  for (std::size_t i = start; i < end && x < client.right; ++i) {
    const int width = width_of(static_cast<unsigned char>(text[i]));
    // Bytes wholly left of the pane are measured but not drawn, and the run restarts behind them.
    if (x + width <= 0) {  // scrolled out on the left
      x += width;
      run_start = i + 1;
      run_x = x;
      continue;
    }
    // A selection from 2 to 5 in a line of 7 bytes gives the runs 0-2, 2-5 and 5-7; a tab is a run
    // by itself.
    const bool boundary =
        i == low || i == high || text[i] == '\t' || (i > run_start && text[i - 1] == '\t');
    if (boundary && i > run_start) {
      flush(i, run_x);
      run_start = i;
      run_x = x;
    }
    advances.push_back(width);
    x += width;
  }
  // The loop may stop at the right edge, so the last run ends after the bytes measured, not at the
  // line's end.
  const std::size_t drawn_to = std::min(end, run_start + advances.size());
  flush(drawn_to, run_x);
  // The line break of a selected line shows as a little highlight, as in the
  // edit control, so that a selection across lines reads as one.
  if (end < (line + 1 < starts.size() ? starts[line + 1] : text.size()) && end >= low &&
      end < high && x < client.right) {
    RECT mark{static_cast<LONG>(x), y, static_cast<LONG>(x + widths[' ']), y + line_height};
    ::FillRect(dc, &mark, ::GetSysColorBrush(COLOR_HIGHLIGHT));
  }
}

void TextPane::paint(HDC dc) const {
  RECT client{};
  ::GetClientRect(hwnd, &client);
  ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_WINDOW));
  const HGDIOBJ old = ::SelectObject(dc, font);
  // The hint shows only while the pane is empty and without the focus, which is why both focus
  // messages repaint an empty pane.
  if (text.empty() && !placeholder.empty() && ::GetFocus() != hwnd) {
    ::SetTextColor(dc, ::GetSysColor(COLOR_GRAYTEXT));
    ::SetBkMode(dc, TRANSPARENT);
    RECT area = client;
    area.left += 1;
    ::DrawTextA(dc, placeholder.c_str(), static_cast<int>(placeholder.size()), &area,
                DT_WORDBREAK | DT_NOPREFIX);
  }
  ::SetBkMode(dc, OPAQUE);
  // Runs until a row would start below the client area, so a partly visible last line is drawn
  // too.
  for (std::size_t line = top_line, row = 0;
       line < starts.size() && static_cast<long long>(row) * line_height < client.bottom;
       ++line, ++row) {
    draw_line(dc, line, static_cast<int>(row) * line_height, client);
  }
  ::SelectObject(dc, old);
}

// Returning true means the message is dealt with; false leaves it to the caller.
bool TextPane::handle(::UINT message, ::WPARAM wparam, ::LPARAM lparam, ::LRESULT& result) {
  switch (message) {
    case WM_GETDLGCODE:
      // Keeps characters and arrow keys from being taken for dialog navigation. Tab is not asked
      // for.
      result = DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
      return true;
    case WM_SETTEXT:
      set_text(lparam ? reinterpret_cast<const char*>(lparam) : "");
      result = TRUE;
      return true;
    case WM_GETTEXTLENGTH:
      result = static_cast<::LRESULT>(std::min<std::size_t>(text.size(), 0x7fffffff));
      return true;
    case WM_GETTEXT: {
      if (wparam == 0 || lparam == 0) {
        result = 0;
        return true;
      }
      // One byte is kept for the terminator, so a buffer of 10 receives at most 9 bytes of text.
      // The check above rules out wparam - 1 wrapping round.
      const std::size_t count = std::min<std::size_t>(text.size(), wparam - 1);
      char* into = reinterpret_cast<char*>(lparam);
      std::copy_n(text.data(), count, into);
      into[count] = '\0';
      result = static_cast<::LRESULT>(count);
      return true;
    }
    case EM_GETSEL: {
      const auto start = static_cast<DWORD>(sel_start());
      const auto end = static_cast<DWORD>(sel_end());
      if (wparam) *reinterpret_cast<DWORD*>(wparam) = start;
      if (lparam) *reinterpret_cast<DWORD*>(lparam) = end;
      // The packed result has 16 bits for each end, so larger offsets read as 65535; the two
      // pointers receive the wider values.
      result = static_cast<::LRESULT>(
          MAKELONG(std::min<DWORD>(start, 0xffff), std::min<DWORD>(end, 0xffff)));
      return true;
    }
    case EM_SETSEL: {
      const auto start = static_cast<int>(wparam);
      const auto end = static_cast<int>(lparam);
      if (start < 0) {
        select(sel_end(), sel_end());  // drops the selection, caret at its end
      } else {
        // A negative end means the end of the text, so 0 and -1 select everything.
        select(static_cast<std::size_t>(start),
               end < 0 ? text.size() : static_cast<std::size_t>(end));
      }
      goal_x = -1;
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
      result = can_undo;
      return true;
    case EM_UNDO:
    case WM_UNDO:
      undo();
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
      replace_selection({});
      return true;
    case WM_SETFONT:
      set_font(reinterpret_cast<HFONT>(wparam));
      return true;
    case WM_GETFONT:
      result = reinterpret_cast<::LRESULT>(font);
      return true;
    case WM_SIZE:
      // Wrapping depends on the width alone; a change of height only alters the scroll bar's page.
      if (client_width() != laid_out_width) {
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
      const HDC dc = ::BeginPaint(hwnd, &ps);
      paint(dc);
      ::EndPaint(hwnd, &ps);
      return true;
    }
    case WM_SETFOCUS:
      ::CreateCaret(hwnd, nullptr, 1, line_height);
      // A new caret starts hidden, so it is placed before it is shown.
      place_caret();
      ::ShowCaret(hwnd);
      if (text.empty()) ::InvalidateRect(hwnd, nullptr, TRUE);  // the placeholder goes
      return true;
    case WM_KILLFOCUS:
      ::DestroyCaret();
      if (text.empty()) ::InvalidateRect(hwnd, nullptr, TRUE);
      return true;
    case WM_SETCURSOR:
      // Over the scroll bar and the border the default cursor stays.
      if (LOWORD(lparam) == HTCLIENT) {
        ::SetCursor(::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_IBEAM)));
        result = TRUE;
        return true;
      }
      return false;
    // The capture keeps mouse moves and the button's release coming here when the pointer leaves
    // the window during a drag.
    case WM_LBUTTONDOWN: {
      ::SetFocus(hwnd);
      ::SetCapture(hwnd);
      dragging = true;
      goal_x = -1;
      const bool extend = (wparam & MK_SHIFT) != 0;
      move_caret(
          offset_at_point(static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))),
          extend);
      return true;
    }
    case WM_MOUSEMOVE:
      if (dragging) {
        // The cast to short keeps the sign: above the pane y is negative, and unsigned it would
        // look like a point far below.
        const int y = static_cast<short>(HIWORD(lparam));
        // Dragging past an edge scrolls a line at a time.
        if (y < 0) scroll_to(static_cast<long long>(top_line) - 1);
        if (y >= visible_lines() * line_height) scroll_to(static_cast<long long>(top_line) + 1);
        // Runs after the scrolling, so that the point is looked up in the new view.
        move_caret(offset_at_point(static_cast<short>(LOWORD(lparam)), y), true);
      }
      return true;
    case WM_LBUTTONUP:
      if (dragging) {
        // Cleared first, since ReleaseCapture itself sends WM_CAPTURECHANGED.
        dragging = false;
        ::ReleaseCapture();
      }
      return true;
    case WM_CAPTURECHANGED:
      // Another window may take the capture in mid-drag, and then no button release arrives here.
      dragging = false;
      return true;
    case WM_LBUTTONDBLCLK: {
      const std::size_t at =
          offset_at_point(static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam)));
      // Grows both ways over non-blank bytes: offset 5 in "foo bar" selects 4 to 7.
      std::size_t from = at;
      std::size_t to = at;
      while (from > 0 && is_word_byte(text[from - 1])) --from;
      while (to < text.size() && is_word_byte(text[to])) ++to;
      select(from, to);
      return true;
    }
    case WM_CONTEXTMENU:
      // The signed casts let the keyboard's -1, -1 through, as well as negative positions on a
      // screen left of or above the main one.
      context_menu(static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam)));
      return true;
    case WM_VSCROLL: {
      SCROLLINFO info{};
      info.cbSize = sizeof info;
      info.fMask = SIF_ALL;
      ::GetScrollInfo(hwnd, SB_VERT, &info);
      const auto top = static_cast<long long>(top_line);
      switch (LOWORD(wparam)) {
        case SB_LINEUP:
          scroll_to(top - 1);
          break;
        case SB_LINEDOWN:
          scroll_to(top + 1);
          break;
        case SB_PAGEUP:
          scroll_to(top - visible_lines());
          break;
        case SB_PAGEDOWN:
          scroll_to(top + visible_lines());
          break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
          // The message carries only 16 bits of the thumb's position, so the full value is read
          // from the scroll info.
          scroll_to(info.nTrackPos);
          break;
        case SB_TOP:
          scroll_to(0);
          break;
        case SB_BOTTOM:
          // Past the end on purpose; scroll_to() clamps it to the last full page.
          scroll_to(static_cast<long long>(starts.size()));
          break;
        default:
          break;
      }
      return true;
    }
    case WM_MOUSEWHEEL: {
      // Fine wheels send parts of a notch, which add up here: three deltas of 40 make 120, one
      // notch, and scroll three lines. A positive delta scrolls up.
      wheel_rest += GET_WHEEL_DELTA_WPARAM(wparam);
      const int notches = wheel_rest / WHEEL_DELTA;
      wheel_rest -= notches * WHEEL_DELTA;
      scroll_to(static_cast<long long>(top_line) - 3LL * notches);
      return true;
    }
    case WM_KEYDOWN:
      key_down(wparam);
      return true;
    case WM_CHAR:
      character(static_cast<char>(wparam));
      return true;
    default:
      return false;
  }
}

}  // namespace platform::win32
