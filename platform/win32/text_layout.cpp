/*
 * Finds where text breaks into screen lines in one greedy pass over the bytes. The vector of line
 * starts is the only state kept between calls: extend_line_starts resumes at its last entry, and
 * line_starts is the same pass run to the end in one go. The other two functions read such a
 * result.
 */
#include "platform/win32/text_layout.hpp"

#include <algorithm>

namespace platform::win32 {

std::vector<std::size_t> line_starts(std::string_view text, const ByteWidths& widths,
                                     int wrap_width) {
  std::vector<std::size_t> starts{0};
  extend_line_starts(text, widths, wrap_width, starts, static_cast<std::size_t>(-1));
  return starts;
}

bool extend_line_starts(std::string_view text, const ByteWidths& widths, int wrap_width,
                        std::vector<std::size_t>& starts, std::size_t until) {
  // Needs a non-empty starts. The last line is measured again from its start, so no partial width
  // has to be remembered.
  std::size_t line_start = starts.back();
  long long run = 0;             // pixels from line_start up to the current byte
  std::size_t after_spaces = 0;  // where the line may break, 0 for nowhere yet
  long long run_at_break = 0;    // pixels in front of after_spaces
  const auto begin_line = [&](std::size_t at) {
    starts.push_back(at);
    line_start = at;
    after_spaces = 0;
  };
  for (std::size_t i = line_start; i < text.size(); ++i) {
    if (line_start > until) return false;
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '\n') {
      begin_line(i + 1);
      run = 0;
      continue;
    }
    // The CR of a pair has no width and no break of its own, so a wrap cannot part it from its LF.
    if (byte == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    const int width = widths[byte];
    if (byte == ' ') {
      run += width;
      after_spaces = i + 1;
      run_at_break = run;
      continue;
    }
    // At 10 pixels a byte and a width of 50, "aaa bbb" overflows at the second b: the break goes
    // to offset 4, and run drops from 50 to the 10 of the first b.
    if (wrap_width > 0 && run + width > wrap_width && i > line_start) {
      if (after_spaces > line_start) {
        run -= run_at_break;
        begin_line(after_spaces);
      }
      // Reached by a word with no space before it on the line, or one still too wide after moving
      // down. Requiring i > line_start leaves each line at least one byte, however narrow the
      // pane.
      if (run + width > wrap_width && i > line_start) {
        begin_line(i);
        run = 0;
      }
    }
    run += width;
  }
  return true;
}

std::size_t drawn_end(std::string_view text, std::size_t start, std::size_t end) {
  if (end > start && text[end - 1] == '\n') {
    --end;
    if (end > start && text[end - 1] == '\r') --end;
  }
  return end;
}

std::size_t line_of(const std::vector<std::size_t>& starts, std::size_t offset) {
  const auto after = std::upper_bound(starts.begin(), starts.end(), offset);
  return static_cast<std::size_t>(after - starts.begin()) - 1;
}

}  // namespace platform::win32
