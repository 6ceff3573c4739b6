#include "core/preset_table.hpp"

#include <algorithm>
#include <string>

#include "core/compare.hpp"
#include "core/preset_text.hpp"
#include "core/version_forms.hpp"

namespace corvalin {
namespace {

// The line's words, each cut as an entry is (entry_item), so that the data
// holds entries as the pane shows them.
std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  for (std::size_t pos = 0; pos < line.size();) {
    std::string_view word = entry_item(line.substr(pos));
    pos += word.size();
    if (word.ends_with(' ')) word.remove_suffix(1);
    if (!word.empty()) out.push_back(word);
  }
  return out;
}

std::optional<std::size_t> index_of(const std::vector<std::string_view>& list,
                                    std::string_view name) {
  const auto found = std::find(list.begin(), list.end(), name);
  if (found == list.end()) return std::nullopt;
  return static_cast<std::size_t>(found - list.begin());
}

}  // namespace

std::optional<PresetParameter> preset_parameter(std::string_view entry) {
  const std::optional<KeyedEntry> keyed = keyed_entry(entry);
  if (!keyed) return std::nullopt;
  // Only an entry with a value has "=" right behind its key.
  const std::string_view written = keyed->written;
  const bool has_value = written.size() > keyed->key.size() && written[keyed->key.size()] == '=';
  return PresetParameter{keyed->key, has_value ? keyed->value : written};
}

PresetTable read_preset_table(std::string_view data, std::string_view context) {
  PresetTable table;
  // Medium's values, by key, in its order; every other combination is
  // medium with its own differences applied.
  std::vector<PresetParameter> medium;
  struct Row {
    PresetCombination combination;
    std::vector<std::string_view> changes;
  };
  std::vector<Row> rows;
  std::size_t pos = 0;
  while (pos < data.size()) {
    const std::size_t end = std::min(data.find('\n', pos), data.size());
    const std::string_view line = data.substr(pos, end - pos);
    pos = end + 1;
    if (line.empty() || line.front() == '#') continue;
    std::vector<std::string_view> fields = words(line);
    if (fields.empty()) continue;
    const std::string_view head = fields.front();
    fields.erase(fields.begin());
    if (head == "encoder") {
      table.encoder = !fields.empty() && fields.front() == "x265" ? Encoder::x265 : Encoder::x264;
    } else if (head == "version") {
      if (!fields.empty()) table.version = fields.front();
    } else if (head == "made-with") {
      // The rest of the line, the spaces between its words included.
      if (!fields.empty()) {
        const char* begin = fields.front().data();
        const char* end = fields.back().data() + fields.back().size();
        table.made_with = std::string_view(begin, static_cast<std::size_t>(end - begin));
      }
    } else if (head == "presets") {
      table.presets = fields;
    } else if (head == "tunes") {
      table.tunes = fields;
    } else {
      const std::size_t plus = head.find('+');
      const auto preset = index_of(table.presets, head.substr(0, plus));
      if (!preset) continue;
      PresetCombination combination{*preset, std::nullopt};
      if (plus != std::string_view::npos) {
        combination.tune = index_of(table.tunes, head.substr(plus + 1));
        if (!combination.tune) continue;
      }
      if (head == "medium") {
        for (std::string_view entry : fields) {
          if (const auto parameter = preset_parameter(entry)) medium.push_back(*parameter);
        }
      }
      rows.push_back({combination, std::move(fields)});
    }
  }

  const std::string_view encoder = encoder_name(table.encoder);
  pos = 0;
  while (pos < context.size()) {
    const std::size_t end = std::min(context.find('\n', pos), context.size());
    std::string_view line = context.substr(pos, end - pos);
    pos = end + 1;
    line = line.substr(0, line.find('#'));
    const std::vector<std::string_view> fields = words(line);
    if (fields.size() >= 2 && fields[0] == encoder) table.context.insert(fields[1]);
  }

  const std::size_t count = rows.size();
  for (const PresetParameter& entry : medium) {
    table.values.emplace(entry.key, std::vector<std::optional<std::string_view>>(
                                        count, std::optional<std::string_view>(entry.value)));
  }
  for (std::size_t c = 0; c < count; ++c) {
    table.combinations.push_back(rows[c].combination);
    if (rows[c].combination.preset == index_of(table.presets, "medium") &&
        !rows[c].combination.tune) {
      continue;
    }
    for (std::string_view change : rows[c].changes) {
      if (change.starts_with('-')) {
        const auto found = table.values.find(change.substr(1));
        if (found != table.values.end()) found->second[c].reset();
        continue;
      }
      const auto entry = preset_parameter(change);
      if (!entry) continue;
      auto [slot, added] =
          table.values.try_emplace(entry->key, std::vector<std::optional<std::string_view>>(count));
      slot->second[c] = entry->value;
    }
  }
  return table;
}

const PresetTable& preset_table(Encoder encoder) {
  static const PresetTable x264 = read_preset_table(preset_text::x264(), preset_text::context());
  static const PresetTable x265 = read_preset_table(preset_text::x265(), preset_text::context());
  return encoder == Encoder::x265 ? x265 : x264;
}

}  // namespace corvalin
