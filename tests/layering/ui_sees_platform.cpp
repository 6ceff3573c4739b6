// Compiles in the window code's context: the platform and window headers
// are all it needs.
#include "platform/list_box.hpp"
#include "ui/Unit1.hpp"

void layering_probe(platform::TListBox& list) {
  list.SetSorted(true);
}
