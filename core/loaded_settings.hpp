// What was loaded, as one value: where it came from, the settings text, the
// left pane's display text, the entries in display order for a sort state,
// and what the entries were explained as. The window keeps one and fills its
// panes from it; corvalin-cli makes one per source and renders it
// (core/render_settings.hpp); neither keeps the entries a second time.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/byte_source.hpp"
#include "core/explain.hpp"
#include "core/parse.hpp"
#include "core/settings_source.hpp"
#include "core/stream_facts.hpp"

namespace corvalin {

// What corvalin-cli says of a file that holds neither a settings message nor
// the options marker at the fixed place, before what it names
// (core/no_settings.hpp).
inline constexpr std::string_view no_settings_found = "no encoder settings in the file";

struct LoadedSource {
  enum class Kind { nothing, file, paste };
  Kind kind = Kind::nothing;
  // A file's path, as it was given; empty for the others.
  std::string path;
  // Where a file's settings were found.
  SettingsSource place;
  // A file's stream facts from its sequence parameter set (what reproducing
  // the encode needs beyond the settings); nullopt for a paste or a file
  // whose reader met none.
  std::optional<StreamFacts> facts = std::nullopt;
};

class LoadedSettings {
 public:
  // Nothing loaded: no text, no entries.
  LoadedSettings() = default;
  // settings_text is what parse() takes: a file's text or a paste after
  // re_parse2. Its buffer is kept and holds the items; nothing is copied.
  LoadedSettings(LoadedSource source, std::string settings_text, bool sorted = false);

  [[nodiscard]] const LoadedSource& source() const { return source_; }
  // A paste always has settings; a file when it holds the message or the
  // marker at the fixed place (without, the text is the fixed place's all the
  // same, which corvalin-cli --fixed-place prints and the window leaves out).
  [[nodiscard]] bool has_settings() const;
  // How renderers name the source: a file's path, "-" for a paste.
  [[nodiscard]] std::string_view source_name() const;

  [[nodiscard]] std::string_view settings_text() const;
  // The left pane's text without its final space (see ParsedSettings::display).
  [[nodiscard]] std::string_view shown() const;
  // The left pane's text: shown() and one space.
  [[nodiscard]] std::string display() const;

  [[nodiscard]] bool sorted() const { return sorted_; }
  // Changes the sort state; the entries listed (list_entries) are listed and
  // explained again in the new order.
  void set_sorted(bool sorted);
  // The same, given up once `stop` is set (from another thread): the entries
  // are then left unlisted, and the answer is false.
  bool set_sorted(bool sorted, const std::atomic<bool>& stop);

  // The entries (pane_entry of each item) in display order, batch after batch,
  // each batch's views valid during the call: the whole list costs no memory
  // of its own unless sorted, and then one place of 4 bytes per entry where
  // the text allows. Linear in the text (n log n when sorted).
  void for_each_batch(const std::function<void(std::span<const std::string_view>)>& visit) const;

  // Lists the entries in display order and explains them: what a view that
  // picks entries by index needs. A printer that walks them once does without.
  // Costs 4 bytes per entry where the text allows (8 beyond 4 GiB). Touches
  // nothing but this value, so another thread may do it for the window.
  void list_entries();
  // The same, given up once `stop` is set, within a few milliseconds of work:
  // then nothing is listed, and the answer is false.
  bool list_entries(const std::atomic<bool>& stop);
  [[nodiscard]] bool listed() const { return listed_; }
  // After list_entries (empty before): the entries and their explanation,
  // whose entry indexes are those of entries(). Views valid while this value
  // lives, also when moved.
  [[nodiscard]] std::size_t entry_count() const {
    return narrow_places_.size() + wide_places_.size();
  }
  [[nodiscard]] std::string_view entry(std::size_t index) const;
  [[nodiscard]] std::vector<std::string_view> entries() const;
  [[nodiscard]] std::vector<std::string> entry_strings() const;
  [[nodiscard]] const Explanation& explanation() const { return explanation_; }

 private:
  [[nodiscard]] std::string_view item_bytes() const;
  void list(const std::atomic<bool>* stop);

  LoadedSource source_;
  // The settings text, and one space behind it when the last item needs it.
  std::string text_;
  std::size_t text_size_ = 0;
  SettingsLayout layout_;
  bool sorted_ = false;
  // Offsets into item_bytes() of the listed entries' items, in display order:
  // the narrow ones while the items fit below 4 GiB, the wide ones beyond.
  std::vector<std::uint32_t> narrow_places_;
  std::vector<std::uint64_t> wide_places_;
  bool listed_ = false;
  Explanation explanation_;
};

// A file, read as the window's drop reads it (read_settings). Throws as
// read_settings does; a file without settings loads all the same.
[[nodiscard]] LoadedSettings load_file(const std::string& path, bool sorted = false);
// The same from what read_settings gave for the file at path (a reader on
// another thread, say).
[[nodiscard]] LoadedSettings load_file(FileSettings settings, std::string path,
                                       bool sorted = false);
// The same from any source of bytes, named path.
[[nodiscard]] LoadedSettings load_file(ByteSource& bytes, std::string path, bool sorted = false);
// Pasted text in any accepted shape (entry_lines_settings, else re_parse2),
// without a media inspector's label in front (strip_inspector_label).
[[nodiscard]] LoadedSettings load_paste(std::string_view pasted, bool sorted = false);
// The same, given up once `stop` is set (from another thread) within a few
// milliseconds of work: nullopt then.
[[nodiscard]] std::optional<LoadedSettings> load_paste(std::string_view pasted, bool sorted,
                                                       const std::atomic<bool>& stop);

}  // namespace corvalin
