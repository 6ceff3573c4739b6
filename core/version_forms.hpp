// Where x264 and x265 versions write the same parameters in different forms,
// the one reading of them: how the entries are cut, and which keys and values
// are the same setting in two versions' forms.
#pragma once

#include <cstddef>
#include <string_view>

namespace corvalin {

// The item that the entry starting item_bytes is made of: first_item's
// (through the first space), except where x265 wrote two parameters without
// the space between them. x265 3.4 to 4.2 glue "conformance-window-offsets"
// to the parameter in front ("scenecut-aware-qp=0conformance-window-offsets
// right=0 bottom=0"), 3.1 glues "cll=" ("master-display=...cll=1000,400"),
// 4.0 on with the SCC extension "scc=" ("format=0scc=0"): the front one ends
// where the glued one starts (a key such as "max-cll=", written before 3.1,
// stays whole), and "conformance-window-offsets" takes its
// "right=" and "bottom=" items, spaces included, as one entry.
// Linear in the entry's size; the view refers to item_bytes.
[[nodiscard]] std::string_view entry_item(std::string_view item_bytes);

// The size of the label that an entry joined by entry_item starts with, the
// entry's key: 26 for "conformance-window-offsets right=0 bottom=0"; 0 for
// every other entry.
[[nodiscard]] std::size_t joined_label_size(std::string_view entry);

// The key a parameter is matched by across versions: x265's renamed ones
// ("hdr" before 3.3 is "hdr10" after, "hdr-opt" "hdr10-opt", "max-cll" before
// 3.1 "cll"), every other key itself.
[[nodiscard]] std::string_view matching_key(std::string_view key);

// Whether two values of one key (keyed_entry's: a switch gives "yes" or
// "no") are the same setting: equal bytes, or a switch against the number
// it stands for. x265 turned switches into numbers and back ("no-hist-scenecut"
// up to 3.5 and 3.6's "hist-scenecut=0"; "no-temporal-layers" and 3.6's
// "temporal-layers=0"; 3.4's "no-scenecut-aware-qp" and 3.5's
// "scenecut-aware-qp=0"): "no" is "0", "yes" is "1".
[[nodiscard]] bool same_setting(std::string_view a, std::string_view b);

}  // namespace corvalin
