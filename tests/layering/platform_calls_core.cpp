// Must not link: the platform layer carries no core/ code.
#include "core/entry_order.hpp"
#include "platform/list_box.hpp"

int main() {
  platform::TListBox* list = nullptr;
  return corvalin::entry_less("a", "b") && list == nullptr ? 0 : 1;
}
