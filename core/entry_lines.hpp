// The fifth shape of pasted text: one entry per line, as Corvalin's own
// outputs write entries (corvalin-cli's lines, the text and excel copies),
// so that what Corvalin prints it takes back.
//
// A text is of this shape when it has more than one line that is neither
// empty nor a lone space, or one such line and a line end (LF, CR LF or CR)
// behind it, as every output writes one; and every such line is an entry:
// - an excel row: name, one TAB, value, where a value of one space (or none)
//   is a switch's; otherwise the value is behind "=". The cells lose the
//   guard that kept a spreadsheet from evaluating them (core/cell_guard.hpp).
// - any other line: the entry, at most one space behind it. In a text without
//   CR (corvalin-cli's lines) the line escaping is undone (core/line_escape.hpp)
//   when every line unescapes; otherwise the bytes are the entry's. In a text
//   with CR (the text copy, CR LF) a line without its space stands for an
//   entry without one: x265's glued to the next where the entry cutter cuts
//   them apart again (core/version_forms.hpp), else x264's last, which ends
//   at a byte 0, where the reader cut it.
// Every line is of one of the two kinds, and every entry is one entry to
// parse: no space but those of x265's joined "conformance-window-offsets
// right=0 bottom=0" (core/version_forms.hpp), and no option ("--"). A
// settings string, a " / " list or a command line over several lines is not
// of this shape, and nor is one line without a line end.
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <string_view>

namespace corvalin {

// The settings text of the entries: the paste prefix (core/re_parse2.hpp),
// then the entries, each behind one space; nullopt when the text is not of
// this shape. "cabac=1\nref=3\n" -> "start=1 cabac=1 ref=3";
// "ref\t3 \rwpp\t \r" -> "start=1 ref=3 wpp". Linear in the text.
[[nodiscard]] std::optional<std::string> entry_lines_settings(std::string_view pasted);
// The same, throwing StopRequested (core/stop_check.hpp) once `stop` is set.
[[nodiscard]] std::optional<std::string> entry_lines_settings(std::string_view pasted,
                                                              const std::atomic<bool>* stop);

}  // namespace corvalin
