// Test support: a list's entries in the order it shows them.
#pragma once

#include <string>
#include <vector>

#include "platform/list_box.hpp"

namespace corvalin_test {

inline std::vector<std::string> items_of(const platform::TListBox& list) {
  std::vector<std::string> all;
  for (int i = 0; i < list.Count(); ++i) all.push_back(list.Item(i));
  return all;
}

}  // namespace corvalin_test
