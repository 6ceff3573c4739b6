// A media inspector's whole line pasted, "Encoding settings : cabac=1 / ...":
// the words before the lone ":" are its label, not parameters.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace corvalin {

// How many of the first entries are such a label, its ":" included; 0 when
// the entries do not begin with one. x265's own lone ":", in "sar-width :
// sar-height=4:3", follows keys with "=" or "-", so it is never a label.
[[nodiscard]] std::size_t inspector_label_size(std::span<const std::string_view> entries);

}  // namespace corvalin
