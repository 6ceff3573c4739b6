// A media inspector's whole line pasted, "Encoding settings : cabac=1 / ...":
// the words before the lone ":" are its label, not parameters. Taken off
// where pasted text is loaded (load_paste), so that every view of a paste
// reads the same entries.
#pragma once

#include <string>

namespace corvalin {

// Removes the label, its ":" included, from the front of a settings text's
// parameter part (parse's), when the part begins with one: up to four items
// that are plain words (no "=", no "-") and then the item ":". Any other text
// stays byte for byte. x265's own lone ":", in "sar-width : sar-height=4:3",
// follows keys with "=" or "-", so it is never a label. Linear in the text.
void strip_inspector_label(std::string& settings_text);

}  // namespace corvalin
