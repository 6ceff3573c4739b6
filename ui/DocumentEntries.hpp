// The main window's list reads the entries of its document through this: it
// asks for the rows it shows, so the entries stay where the load put them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "platform/list_box.hpp"
#include "ui/SettingsDocument.hpp"

class DocumentEntries : public platform::TEntrySource {
 public:
  explicit DocumentEntries(const SettingsDocument& document) : document_(document) {}
  [[nodiscard]] std::size_t Count() const override { return document_.Loaded().entry_count(); }
  [[nodiscard]] std::string_view Entry(std::size_t index) const override {
    return document_.Loaded().entry(index);
  }
  // The entries that differ from the preset the explanation names.
  [[nodiscard]] bool Marked(std::size_t index) const override {
    const auto& changed = document_.Loaded().explanation().changed;
    const auto found = std::lower_bound(changed.begin(), changed.end(), index,
                                        [](const corvalin::ChangedParameter& entry,
                                           std::size_t at) { return entry.entry_index < at; });
    return found != changed.end() && found->entry_index == index;
  }

 private:
  const SettingsDocument& document_;
};
