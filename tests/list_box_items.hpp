// Test support: a list's entries in the order it shows them, and entries
// from a source.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/list_box.hpp"

namespace corvalin_test {

inline std::vector<std::string> items_of(const platform::TListBox& list) {
  std::vector<std::string> all;
  for (int i = 0; i < list.Count(); ++i) all.push_back(list.Item(i));
  return all;
}

// Entries kept elsewhere, as the window's loaded list keeps them; counts
// what the list asks for.
struct VectorSource : platform::TEntrySource {
  std::vector<std::string> entries;
  std::vector<std::size_t> marked;
  mutable std::size_t asked = 0;

  [[nodiscard]] std::size_t Count() const override { return entries.size(); }
  [[nodiscard]] std::string_view Entry(std::size_t index) const override {
    ++asked;
    return entries[index];
  }
  [[nodiscard]] bool Marked(std::size_t index) const override {
    return std::find(marked.begin(), marked.end(), index) != marked.end();
  }
};

}  // namespace corvalin_test
