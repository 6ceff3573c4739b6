/*
 * Lays out the pane's text, scrolls it and maps between points and byte offsets. A change to the
 * text, font, width or wrapping ends in layout(), which drops the known line starts, finds enough
 * for the view and leaves the rest to a timer that calls continue_layout(). Steps that need a line
 * sooner extend starts_ themselves, even from const methods, since it is a mutable cache. Code
 * that indexes starts_ must therefore first have the line laid out, through line_at or
 * lay_out_lines.
 */
#include "platform/win32/text_pane.hpp"

#include <algorithm>

#include "platform/clipboard.hpp"
#include "platform/win32/code_page_text.hpp"

namespace platform::win32 {
namespace {

// How much of the text one tick of the layout timer lays out: a few
// milliseconds' work, so that the pane answers in between.
constexpr std::size_t layout_step = std::size_t{2} * 1024 * 1024;

}  // namespace

void TextPane::create() {
  DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  if (vertical_scroll_bar_) style |= WS_VSCROLL;
  create_window(WS_EX_CLIENTEDGE, "CorvalinPane", style);
  // Needs the window: the widths are measured on its device context, and the text is then laid out
  // for its size.
  set_font(ui_font());
}

void TextPane::set_word_wrap(bool on) {
  if (word_wrap_ == on) return;
  word_wrap_ = on;
  // Only unwrapped text scrolls sideways, and scroll_caret_into_view leaves scroll_x_ alone while
  // wrapping.
  scroll_x_ = 0;
  layout();
}

void TextPane::set_placeholder(std::string_view hint) {
  placeholder_ = hint;
  if (model_.text().empty()) ::InvalidateRect(hwnd, nullptr, TRUE);
}

void TextPane::show_vertical_scroll_bar() {
  if (vertical_scroll_bar_) return;
  vertical_scroll_bar_ = true;
  ::ShowScrollBar(hwnd, SB_VERT, TRUE);
  // The bar takes its width from the client area, so wrapped lines may break elsewhere.
  layout();
}

void TextPane::set_text(std::string bytes) {
  model_.set_text(std::move(bytes));
  top_line_ = 0;
  scroll_x_ = 0;
  goal_x_ = -1;
  // The old starts are offsets into the old text, and layout() reads the top line's offset from
  // them.
  starts_.assign(1, 0);
  layout();
}

// Does not scroll, unlike move_caret: selecting all leaves the view where it is.
void TextPane::select(std::size_t anchor, std::size_t caret) {
  model_.select(anchor, caret);
  place_caret();
  ::InvalidateRect(hwnd, nullptr, TRUE);
}

void TextPane::move_caret(std::size_t to, bool extend) {
  model_.move_caret(to, extend);
  caret_moved();
}

void TextPane::caret_moved() {
  place_caret();
  scroll_caret_into_view();
  ::InvalidateRect(hwnd, nullptr, TRUE);
}

void TextPane::edited(bool changed) {
  if (!changed) return;
  goal_x_ = -1;
  layout();
  scroll_caret_into_view();
}

void TextPane::copy() const {
  const std::optional<std::string> bytes = model_.copy();
  if (!bytes) return;  // an empty selection leaves the clipboard alone
  try {
    Clipboard().SetAsText(*bytes);
  } catch (const Exception&) {
    // Another program holds the clipboard: the copy reports no failure, as
    // the edit control's does not.
  }
}

void TextPane::cut() {
  if (!model_.has_selection()) return;
  copy();
  edited(model_.replace_selection({}));
}

void TextPane::paste() {
  std::string pasted;
  try {
    pasted = Clipboard().AsText();
  } catch (const Exception&) {
    // The clipboard could not be read: text and selection stay as they are.
    return;
  }
  edited(model_.paste(pasted));
}

int TextPane::width_of(unsigned char byte) const {
  return widths_[byte];
}

// The pane keeps only the handle and does not delete the font. The widths and line height measured
// here feed each later layout and hit test, so they are all replaced before layout() runs.
void TextPane::set_font(HFONT new_font) {
  font_ = new_font;
  const HDC dc = ::GetDC(hwnd);
  const HGDIOBJ old = ::SelectObject(dc, font_);
  // The advance of each byte's character (platform/win32/code_page_text.hpp).
  INT advances[256] = {};
  // One string of the byte values 0 to 255 in order, so that characters[b] is the character shown
  // for byte b.
  const std::wstring characters = [] {
    std::string bytes(256, '\0');
    for (int b = 0; b < 256; ++b) bytes[static_cast<std::size_t>(b)] = static_cast<char>(b);
    return code_page_text(bytes);
  }();
  for (std::size_t b = 0; b < 256; ++b) {
    ::GetCharWidth32W(dc, characters[b], characters[b], &advances[b]);
  }
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(dc, &metrics);
  ::SelectObject(dc, old);
  ::ReleaseDC(hwnd, dc);
  std::copy(std::begin(advances), std::end(advances), widths_.begin());
  // A tab advances as far as eight average characters, as in the edit
  // control's default tab stops.
  widths_['\t'] = 8 * std::max<int>(1, metrics.tmAveCharWidth);
  // Line breaks take no room, so the caret's x does not move across them.
  widths_['\r'] = 0;
  widths_['\n'] = 0;
  // At least 1, since rows are found by dividing by it.
  line_height_ = std::max<int>(1, metrics.tmHeight);
  laid_out_width_ = -1;
  layout();
}

int TextPane::client_width() const {
  RECT client{};
  ::GetClientRect(hwnd, &client);
  // At least 1: a width of 0 would reach the layout as "no wrapping".
  return std::max<int>(1, client.right - 2);  // a pixel of margin on each side
}

int TextPane::visible_lines() const {
  RECT client{};
  ::GetClientRect(hwnd, &client);
  // Counts whole lines only; a line cut off at the bottom is not included.
  return std::max<int>(1, (client.bottom - client.top) / line_height_);
}

void TextPane::layout() {
  const std::string& text = model_.text();
  wrap_ = word_wrap_ ? client_width() : 0;
  laid_out_width_ = client_width();
  // Keep the first line in view on the same text across a new layout.
  const std::size_t top_offset = starts_[std::min(top_line_, starts_.size() - 1)];
  // Only after top_offset was read from the old starts.
  starts_.assign(1, 0);
  laid_out_ = false;
  // The text may have become shorter than the old offset.
  top_line_ = line_at(std::min(top_offset, text.size()));
  lay_out_lines(top_line_ + static_cast<std::size_t>(visible_lines()) + 2);
  // A timer's message waits behind input and painting.
  if (!laid_out_) ::SetTimer(hwnd, layout_timer, 1, nullptr);
  update_scroll_bar();
  place_caret();
  ::InvalidateRect(hwnd, nullptr, TRUE);
}

void TextPane::continue_layout() {
  // Measured from the last known start, so each tick moves on by about one step whatever was laid
  // out on demand in between.
  if (!laid_out_) lay_out_through(starts_.back() + layout_step);
  if (laid_out_) ::KillTimer(hwnd, layout_timer);
  update_scroll_bar();
}

void TextPane::lay_out_through(std::size_t offset) const {
  if (laid_out_) return;
  laid_out_ = extend_line_starts(model_.text(), widths_, wrap_, starts_, offset);
}

// Goes in steps of 64 KB, so it may find more lines than asked for.
void TextPane::lay_out_lines(std::size_t count) const {
  while (!laid_out_ && starts_.size() < count) lay_out_through(starts_.back() + 65536);
}

std::size_t TextPane::line_at(std::size_t offset) const {
  // Must come first: line_of would otherwise take an offset not reached yet for one on the last
  // known line.
  lay_out_through(offset);
  return line_of(starts_, offset);
}

std::size_t TextPane::line_count() const {
  // Until the end is reached this is an estimate: 128 starts over 4096 bytes of a 65536 byte text
  // give 2048. It is at least one more than the known lines, so the bar always leaves room to
  // scroll on.
  if (laid_out_) return starts_.size();
  // The lines so far, in proportion to the bytes they hold.
  const std::size_t covered = std::max<std::size_t>(1, starts_.back());
  const double per_byte = static_cast<double>(starts_.size()) / static_cast<double>(covered);
  return std::max(starts_.size() + 1,
                  static_cast<std::size_t>(per_byte * static_cast<double>(model_.text().size())));
}

void TextPane::update_scroll_bar() {
  if (!vertical_scroll_bar_) return;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  // SIF_DISABLENOSCROLL greys the bar when all lines fit. Hiding it would change the client width
  // and so the wrapping.
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  info.nMin = 0;
  info.nMax = static_cast<int>(std::min<std::size_t>(line_count() - 1, 0x7fffffff));
  info.nPage = static_cast<UINT>(visible_lines());
  info.nPos = static_cast<int>(std::min<std::size_t>(top_line_, 0x7fffffff));
  ::SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
}

void TextPane::scroll_to(long long line) {
  // Before the clamp below, which can only allow lines already known.
  lay_out_lines(static_cast<std::size_t>(std::max<long long>(0, line)) +
                static_cast<std::size_t>(visible_lines()) + 1);
  const long long last =
      std::max<long long>(0, static_cast<long long>(starts_.size()) - visible_lines());
  const auto to = static_cast<std::size_t>(std::clamp<long long>(line, 0, last));
  if (to == top_line_) return;
  top_line_ = to;
  update_scroll_bar();
  place_caret();
  ::InvalidateRect(hwnd, nullptr, TRUE);
}

void TextPane::scroll_caret_into_view() {
  const std::size_t caret = model_.caret();
  const std::size_t line = line_at(caret);
  const auto shown = static_cast<std::size_t>(visible_lines());
  if (line < top_line_) {
    scroll_to(static_cast<long long>(line));
  } else if (line >= top_line_ + shown) {
    scroll_to(static_cast<long long>(line - shown + 1));
  }
  if (!word_wrap_) {
    const long long x = x_of(starts_[line], caret);
    const int width = client_width();
    long long wanted = scroll_x_;
    if (x < scroll_x_) wanted = std::max<long long>(0, x - width / 3);
    // Jumps so that the caret lands two thirds across, or one third when going left, rather than
    // scrolling at each character. With a width of 300, an x of 310 scrolls to 110 and shows the
    // caret at 200.
    if (x > scroll_x_ + width - 1) wanted = x - width * 2 / 3;
    if (wanted != scroll_x_) {
      scroll_x_ = wanted;
      place_caret();
      ::InvalidateRect(hwnd, nullptr, TRUE);
    }
  }
}

long long TextPane::x_of(std::size_t line_start, std::size_t offset) const {
  const std::string& text = model_.text();
  long long x = 0;
  for (std::size_t i = line_start; i < offset; ++i)
    x += width_of(static_cast<unsigned char>(text[i]));
  return x;
}

std::size_t TextPane::line_end(std::size_t line) const {
  // Line + 2 starts include the next line's, which is missing only when this line is the last.
  lay_out_lines(line + 2);
  const std::string& text = model_.text();
  const std::size_t end = line + 1 < starts_.size() ? starts_[line + 1] : text.size();
  return drawn_end(text, starts_[line], end);
}

std::size_t TextPane::offset_at_x(std::size_t line, long long x) const {
  const std::string& text = model_.text();
  const std::size_t end = line_end(line);
  std::size_t at = starts_[line];
  long long left = 0;
  while (at < end) {
    const int width = width_of(static_cast<unsigned char>(text[at]));
    // The nearer side of the character wins: at a width of 7, x from 0 to 3 falls before it and 4
    // or more behind.
    if (x < left + (width + 1) / 2) break;
    left += width;
    ++at;
  }
  // A wrapped line's trailing spaces end it; the caret stays before the last
  // one so that it shows on this line rather than at the next one's start.
  const bool wrapped = line + 1 < starts_.size() && end == starts_[line + 1];
  if (wrapped && at == end && at > starts_[line]) --at;
  return at;
}

std::size_t TextPane::offset_at_point(int x, int y) const {
  // Rounds down for points above the pane, where plain division would give row 0: at a line height
  // of 13, y from -1 to -13 is row -1 and -14 is row -2.
  const long long row = y < 0 ? -1 - (-1 - y) / line_height_ : y / line_height_;
  lay_out_lines(top_line_ + static_cast<std::size_t>(std::max<long long>(0, row)) + 2);
  const long long line = std::clamp<long long>(static_cast<long long>(top_line_) + row, 0,
                                               static_cast<long long>(starts_.size()) - 1);
  // Takes off the pixel of margin that place_caret adds.
  return offset_at_x(static_cast<std::size_t>(line), x - 1 + scroll_x_);
}

void TextPane::place_caret() {
  // The caret is shared by the thread's windows and belongs to the one with the focus.
  if (::GetFocus() != hwnd) return;
  const std::size_t caret = model_.caret();
  const std::size_t line = line_at(caret);
  const long long row = static_cast<long long>(line) - static_cast<long long>(top_line_);
  const long long x = 1 + x_of(starts_[line], caret) - scroll_x_;
  // A row equal to visible_lines() is the partly visible one at the bottom. Outside the view the
  // caret is parked at -100, where it does not show.
  const bool in_view = row >= 0 && row <= visible_lines() && x >= 0 && x <= client_width() + 1;
  ::SetCaretPos(in_view ? static_cast<int>(x) : -100,
                in_view ? static_cast<int>(row) * line_height_ : -100);
}

}  // namespace platform::win32
