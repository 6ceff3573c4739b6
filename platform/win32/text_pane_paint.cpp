// The pane's pixels: the lines in view, the selection in the system's
// highlight colours, and the placeholder while the pane is empty, with the
// focus too: the pane has it at start, when the hint is needed most.
#include <algorithm>
#include <vector>

#include "core/utf16.hpp"
#include "platform/win32/code_page_text.hpp"
#include "platform/win32/text_pane.hpp"

namespace platform::win32 {

void TextPane::draw_line(HDC dc, std::size_t line, int y, const RECT& client) const {
  const std::size_t start = starts_[line];
  const std::size_t end = line_end(line);
  const std::string& text = model_.text();
  const std::size_t low = model_.sel_start();
  const std::size_t high = model_.sel_end();
  long long x = 1 - scroll_x_;
  std::vector<INT> advances;
  std::size_t run_start = start;
  // Runs of bytes drawn alike: same selection state, no tab inside.
  const auto flush = [&](std::size_t run_end, long long run_x) {
    if (run_end == run_start) return;
    const bool chosen = run_start >= low && run_start < high;
    ::SetTextColor(dc, ::GetSysColor(chosen ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    ::SetBkColor(dc, ::GetSysColor(chosen ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    RECT box{static_cast<LONG>(run_x), y, static_cast<LONG>(x), y + line_height_};
    if (text[run_start] == '\t') {
      ::ExtTextOutW(dc, box.left, y, ETO_OPAQUE, &box, L"", 0, nullptr);
    } else {
      // One character per byte, so the advances stay the bytes' own.
      const std::wstring shown =
          code_page_text(std::string_view(text).substr(run_start, run_end - run_start));
      ::ExtTextOutW(dc, box.left, y, ETO_OPAQUE | ETO_CLIPPED, &box, shown.data(),
                    static_cast<UINT>(shown.size()), advances.data());
    }
    advances.clear();
  };
  long long run_x = x;
  for (std::size_t i = start; i < end && x < client.right; ++i) {
    const int width = width_of(static_cast<unsigned char>(text[i]));
    if (x + width <= 0) {  // scrolled out on the left
      x += width;
      run_start = i + 1;
      run_x = x;
      continue;
    }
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
  const std::size_t drawn_to = std::min(end, run_start + advances.size());
  flush(drawn_to, run_x);
  // The line break of a selected line shows as a little highlight, as in the
  // edit control, so that a selection across lines reads as one.
  if (end < (line + 1 < starts_.size() ? starts_[line + 1] : text.size()) && end >= low &&
      end < high && x < client.right) {
    RECT mark{static_cast<LONG>(x), y, static_cast<LONG>(x + widths_[' ']), y + line_height_};
    ::FillRect(dc, &mark, ::GetSysColorBrush(COLOR_HIGHLIGHT));
  }
}

void TextPane::paint(HDC dc) const {
  RECT client{};
  ::GetClientRect(hwnd, &client);
  ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_WINDOW));
  const HGDIOBJ old = ::SelectObject(dc, font_);
  const std::string& text = model_.text();
  if (text.empty() && !placeholder_.empty()) {
    ::SetTextColor(dc, ::GetSysColor(COLOR_GRAYTEXT));
    ::SetBkMode(dc, TRANSPARENT);
    RECT area = client;
    area.left += 1;
    // It names files: UTF-8.
    const std::wstring placeholder = corvalin::to_wide(placeholder_);
    ::DrawTextW(dc, placeholder.c_str(), static_cast<int>(placeholder.size()), &area,
                DT_WORDBREAK | DT_NOPREFIX);
  }
  ::SetBkMode(dc, OPAQUE);
  lay_out_lines(top_line_ + static_cast<std::size_t>(client.bottom / line_height_) + 2);
  for (std::size_t line = top_line_, row = 0;
       line < starts_.size() && static_cast<long long>(row) * line_height_ < client.bottom;
       ++line, ++row) {
    draw_line(dc, line, static_cast<int>(row) * line_height_, client);
  }
  ::SelectObject(dc, old);
}

}  // namespace platform::win32
