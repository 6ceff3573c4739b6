/*
 * Keeps a loaded settings text in one buffer and serves its entries as views cut from it on
 * demand. The load functions read a file or reshape a paste, and the constructor only lays the
 * text out. for_each_batch can then walk the entries directly, while list_entries first stores
 * each item's offset in display order and explains the entries, which access by index needs. A
 * stop flag ends long work by an exception that the public functions taking the flag turn into
 * false or nullopt.
 */
#include "core/loaded_settings.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "core/entry_lines.hpp"
#include "core/entry_order.hpp"
#include "core/inspector_label.hpp"
#include "core/pane_entry.hpp"
#include "core/re_parse2.hpp"
#include "core/stop_check.hpp"
#include "core/version_forms.hpp"

namespace corvalin {
namespace {

// Entries go to a visitor in batches of this many.
constexpr std::size_t batch_size = 4096;

// Thrown out of a listing whose stop was set; how often it looks.
struct Stopped {};
constexpr unsigned stop_check_every = 1u << 16;

// Throws Stopped once stop is set, looking at it every stop_check_every calls.
class StopCheck {
 public:
  explicit StopCheck(const std::atomic<bool>* stop) : stop_(stop) {}
  void operator()() {
    // Without a flag nothing is counted. The first look comes at call 65536, so a shorter listing
    // runs to its end even with stop set.
    if (stop_ && ++calls_ % stop_check_every == 0 && stop_->load(std::memory_order_relaxed)) {
      throw Stopped{};
    }
  }

 private:
  const std::atomic<bool>* stop_;
  unsigned calls_ = 0;
};

using Visit = std::function<void(std::span<const std::string_view>)>;

std::string_view entry_at(std::string_view items, std::size_t place) {
  return pane_entry(entry_item(items.substr(place)));
}

// Collects entries and hands them on a batch at a time.
class Batcher {
 public:
  explicit Batcher(const Visit& visit) : visit_(visit) { batch_.reserve(batch_size); }
  void add(std::string_view entry) {
    batch_.push_back(entry);
    if (batch_.size() == batch_size) flush();
  }
  // Has to be called once after the last add, or the remainder is lost: 10000 entries go out as
  // 4096, 4096 and then 1808.
  void flush() {
    if (!batch_.empty()) visit_(batch_);
    batch_.clear();
  }

 private:
  const Visit& visit_;
  std::vector<std::string_view> batch_;
};

// The entries in parse order: entry_item and pane_entry, with the search for
// byte 0 made once for many entries rather than once for each.
void walk_in_order(std::string_view items, Batcher& out) {
  // zero is the first byte 0 at or after at; npos, when there is none, compares greater than every
  // offset, so pane_entry is then not called.
  std::size_t zero = items.find('\0');
  for (std::size_t at = 0; at < items.size();) {
    const std::string_view item = entry_item(items.substr(at));
    if (zero < at + item.size()) {
      out.add(pane_entry(item));
      zero = items.find('\0', at + item.size());
    } else {
      out.add(item);
    }
    at += item.size();
  }
}

// The places of the entries, in parse order: 4 bytes each where the text allows.
template <typename Place>
std::vector<Place> item_places(std::string_view items, StopCheck* check) {
  std::vector<Place> places;
  // Only a guess at the count, one item per space; a wrong one costs memory or a regrowth, not
  // correctness.
  places.reserve(static_cast<std::size_t>(std::count(items.begin(), items.end(), ' ')));
  for (std::size_t at = 0; at < items.size(); at += entry_item(items.substr(at)).size()) {
    if (check) (*check)();
    places.push_back(static_cast<Place>(at));
  }
  return places;
}

template <typename Place>
std::vector<Place> places_in_order(std::string_view items, bool sorted,
                                   StopCheck* check = nullptr) {
  std::vector<Place> places = item_places<Place>(items, check);
  if (sorted) {
    sort_places(std::span(places), [items, check](Place at) {
      // The check sits in the key function so that a long sort can be stopped too; Stopped then
      // passes out through sort_places.
      if (check) (*check)();
      return entry_at(items, at);
    });
  }
  return places;
}

template <typename Place>
void walk_sorted(std::string_view items, Batcher& out) {
  for (const Place at : places_in_order<Place>(items, true)) out.add(entry_at(items, at));
}

}  // namespace

// text_size_ and layout_ are taken from text_ after the move into it and before the space is
// appended, so they describe the text as given. This relies on the order in which the class
// declares its members.
LoadedSettings::LoadedSettings(LoadedSource source, std::string settings_text, bool sorted)
    : source_(std::move(source)),
      text_(std::move(settings_text)),
      text_size_(text_.size()),
      layout_(settings_layout(text_)),
      sorted_(sorted) {
  // Without a stop byte the items run to the text's end; the last one takes
  // its space here, so that every item is a slice of the one buffer.
  if (layout_.space_appended) text_.push_back(' ');
}

bool LoadedSettings::has_settings() const {
  switch (source_.kind) {
    case LoadedSource::Kind::nothing:
      return false;
    case LoadedSource::Kind::file:
      return source_.place.place() != SettingsSource::Place::not_found;
    case LoadedSource::Kind::paste:
      break;
  }
  return true;
}

std::string_view LoadedSettings::source_name() const {
  return source_.kind == LoadedSource::Kind::paste ? std::string_view("-")
                                                   : std::string_view(source_.path);
}

std::string_view LoadedSettings::settings_text() const {
  return std::string_view(text_).substr(0, text_size_);
}

std::string_view LoadedSettings::shown() const {
  return std::string_view(text_).substr(layout_.part, layout_.shown_end - layout_.part);
}

std::string LoadedSettings::display() const {
  const std::string_view text = shown();
  std::string display;
  display.reserve(text.size() + 1);
  display.append(text);
  display.push_back(' ');
  return display;
}

// Takes in the appended space, which settings_text() leaves out: with part 0, items_end 7 and a
// space appended, the view is 8 bytes long.
std::string_view LoadedSettings::item_bytes() const {
  const std::size_t end = layout_.items_end + (layout_.space_appended ? 1 : 0);
  return std::string_view(text_).substr(layout_.part, end - layout_.part);
}

// Unlisted entries need no work here, as for_each_batch reads sorted_ when it walks.
void LoadedSettings::set_sorted(bool sorted) {
  if (sorted == sorted_) return;
  sorted_ = sorted;
  if (listed_) list_entries();
}

// The new order stays set even when the answer is false; list_entries then lists in it.
bool LoadedSettings::set_sorted(bool sorted, const std::atomic<bool>& stop) {
  if (sorted == sorted_) return true;
  sorted_ = sorted;
  return !listed_ || list_entries(stop);
}

void LoadedSettings::for_each_batch(const Visit& visit) const {
  const std::string_view items = item_bytes();
  Batcher out(visit);
  // At most one of the two lists holds anything, so at least one of these loops does nothing.
  if (listed_) {
    for (const std::uint32_t place : narrow_places_) out.add(entry_at(items, place));
    for (const std::uint64_t place : wide_places_) out.add(entry_at(items, place));
  } else if (!sorted_) {
    walk_in_order(items, out);
  } else if (items.size() <= std::numeric_limits<std::uint32_t>::max()) {
    walk_sorted<std::uint32_t>(items, out);
  } else {
    walk_sorted<std::uint64_t>(items, out);
  }
  out.flush();
}

void LoadedSettings::list_entries() {
  list(nullptr);
}

bool LoadedSettings::list_entries(const std::atomic<bool>& stop) {
  try {
    list(&stop);
    return true;
  } catch (const Stopped&) {
    // The stop may come during explain, when the places are already filled; clearing them makes
    // entry_count() 0 again.
    narrow_places_ = {};
    wide_places_ = {};
    explanation_ = {};
    listed_ = false;
    return false;
  }
}

// The places must be stored before explain runs, because it fetches entries through entry(), which
// reads them. listed_ turns true only once both parts are there. One StopCheck serves all steps,
// so its count runs on between them.
void LoadedSettings::list(const std::atomic<bool>* stop) {
  const std::string_view items = item_bytes();
  // The old places go first, so that listing again in another order never
  // holds two lists.
  narrow_places_ = {};
  wide_places_ = {};
  listed_ = false;
  StopCheck check(stop);
  // Offsets are below the size, so at exactly 4294967295 bytes the largest is 4294967294 and still
  // fits 4 bytes.
  if (items.size() <= std::numeric_limits<std::uint32_t>::max()) {
    narrow_places_ = places_in_order<std::uint32_t>(items, sorted_, &check);
  } else {
    wide_places_ = places_in_order<std::uint64_t>(items, sorted_, &check);
  }
  explanation_ = explain(settings_text(), entry_count(), [this, &check](std::size_t index) {
    check();
    return entry(index);
  });
  listed_ = true;
}

// Picks the list by whether the wide one is empty; index must be below entry_count().
std::string_view LoadedSettings::entry(std::size_t index) const {
  return entry_at(item_bytes(), wide_places_.empty()
                                    ? std::size_t{narrow_places_[index]}
                                    : static_cast<std::size_t>(wide_places_[index]));
}

std::vector<std::string_view> LoadedSettings::entries() const {
  std::vector<std::string_view> entries;
  entries.reserve(entry_count());
  for (std::size_t i = 0; i < entry_count(); ++i) entries.push_back(entry(i));
  return entries;
}

std::vector<std::string> LoadedSettings::entry_strings() const {
  std::vector<std::string> entries;
  entries.reserve(entry_count());
  for (std::size_t i = 0; i < entry_count(); ++i) entries.emplace_back(entry(i));
  return entries;
}

// The other two overloads end here. The place is copied, while facts and text are moved out of
// settings, which is taken by value for that.
LoadedSettings load_file(FileSettings settings, std::string path, bool sorted) {
  LoadedSource source{LoadedSource::Kind::file, std::move(path), settings.source,
                      std::move(settings.facts)};
  return {std::move(source), std::move(settings.text), sorted};
}

LoadedSettings load_file(ByteSource& bytes, std::string path, bool sorted) {
  return load_file(read_settings(bytes), std::move(path), sorted);
}

LoadedSettings load_file(const std::string& path, bool sorted) {
  return load_file(read_settings(path), path, sorted);
}

namespace {

// re_parse2 runs only when entry_lines_settings returns no value, and the label is stripped from
// whichever text results. A null stop means the work is not given up.
LoadedSettings load_paste(std::string_view pasted, bool sorted, const std::atomic<bool>* stop) {
  std::optional<std::string> lines = entry_lines_settings(pasted, stop);
  std::string text = lines ? std::move(*lines) : re_parse2(pasted, stop);
  strip_inspector_label(text);
  return {{LoadedSource::Kind::paste, {}, {}}, std::move(text), sorted};
}

}  // namespace

LoadedSettings load_paste(std::string_view pasted, bool sorted) {
  return load_paste(pasted, sorted, nullptr);
}

std::optional<LoadedSettings> load_paste(std::string_view pasted, bool sorted,
                                         const std::atomic<bool>& stop) {
  // StopRequested comes out of the reshaping steps; the entries are not listed here, so Stopped
  // cannot arise.
  try {
    return load_paste(pasted, sorted, &stop);
  } catch (const StopRequested&) {
    return std::nullopt;
  }
}

}  // namespace corvalin
