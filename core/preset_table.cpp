/*
 * Reads preset data written as text lines into tables that give, for each parameter, its value
 * under every preset and tune combination. Lines are split into words and gathered into blocks; a
 * block's medium row then fills all columns, and the other rows overwrite single cells. A defaults
 * block has no rows of its own in use but its medium: it borrows the presets and changes of the
 * range that holds its build. Tables keep views into the data and context texts, so both must
 * outlive them. The built-in texts are parsed once, on first use.
 */
#include "core/preset_table.hpp"

#include <algorithm>
#include <limits>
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
    // entry_item may leave the separating space on the word; a run of spaces gives words that
    // become empty here and are dropped.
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

// An entry without "=" right behind its key takes its whole written form as the value, so two
// spellings that share a key still differ in value.
std::optional<PresetParameter> preset_parameter(std::string_view entry) {
  const std::optional<KeyedEntry> keyed = keyed_entry(entry);
  if (!keyed) return std::nullopt;
  // Only an entry with a value has "=" right behind its key.
  const std::string_view written = keyed->written;
  const bool has_value = written.size() > keyed->key.size() && written[keyed->key.size()] == '=';
  return PresetParameter{keyed->key, has_value ? keyed->value : written};
}

namespace {

// A data line: its first word and the rest's words.
struct Line {
  std::string_view head;
  std::vector<std::string_view> fields;
  std::string_view rest;  // behind the head, spaces between words included
};

// One block of a data file, as written.
struct Block {
  bool defaults = false;
  std::string_view range, cores, build, made_with, version;
  std::vector<std::string_view> presets, tunes, lacks;
  std::vector<Line> rows;  // medium and the combinations
};

// A "#" starts a comment only as the first byte of a line here, while context_of() cuts at one
// anywhere. The last line needs no LF: the end is then the size of the data, and pos steps past it
// to end the loop.
std::vector<Line> lines_of(std::string_view data) {
  std::vector<Line> lines;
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
    std::string_view rest;
    if (!fields.empty()) {
      // The words are views into one line, so the span from the first word's start to the last
      // one's end is a valid view of the original bytes.
      const char* begin = fields.front().data();
      const char* last = fields.back().data() + fields.back().size();
      rest = std::string_view(begin, static_cast<std::size_t>(last - begin));
    }
    lines.push_back({head, std::move(fields), rest});
  }
  return lines;
}

std::unordered_set<std::string_view> context_of(std::string_view context, Encoder encoder) {
  std::unordered_set<std::string_view> keys;
  const std::string_view name = encoder_name(encoder);
  std::size_t pos = 0;
  while (pos < context.size()) {
    const std::size_t end = std::min(context.find('\n', pos), context.size());
    std::string_view line = context.substr(pos, end - pos);
    pos = end + 1;
    line = line.substr(0, line.find('#'));
    const std::vector<std::string_view> fields = words(line);
    // The first word must be the encoder's name and the second is the key; further words are
    // ignored.
    if (fields.size() >= 2 && fields[0] == name) keys.insert(fields[1]);
  }
  return keys;
}

// The table of block's combinations with medium's values from `medium`.
PresetTable table_of(Encoder encoder, const Block& block, const Block& medium) {
  // For a range's own table both arguments are the same block. For a defaults block, `block` is
  // the range that owns the rows and `medium` is the defaults block, which supplies version, build
  // and base values.
  PresetTable table;
  table.encoder = encoder;
  table.version = medium.version;
  table.build = medium.build;
  table.made_with = medium.made_with;
  table.lacks = medium.lacks;
  table.range = block.range;
  table.cores = block.cores;
  // Comparing addresses tells the two cases apart; preset_table() later reads an empty table_build
  // as the mark of a range's own table.
  if (&block != &medium) table.table_build = block.build;
  table.presets = block.presets;
  table.tunes = block.tunes;
  struct Row {
    PresetCombination combination;
    const std::vector<std::string_view>* changes;
  };
  std::vector<Row> rows;
  const std::vector<std::string_view>* medium_entries = nullptr;
  for (const Line& line : medium.rows) {
    if (line.head == "medium") medium_entries = &line.fields;
  }
  for (const Line& line : block.rows) {
    // "slow+film" is preset "slow" with tune "film"; without "+" the whole head is the preset.
    // Rows naming an unlisted preset or tune are dropped before the columns are counted, so column
    // c is always combination c.
    const std::size_t plus = line.head.find('+');
    const auto preset = index_of(table.presets, line.head.substr(0, plus));
    if (!preset) continue;
    PresetCombination combination{*preset, std::nullopt};
    if (plus != std::string_view::npos) {
      combination.tune = index_of(table.tunes, line.head.substr(plus + 1));
      if (!combination.tune) continue;
    }
    // The medium row has no changes: its entries are the base values, and with a defaults block
    // those come from that block, not from this row.
    rows.push_back({combination, line.head == "medium" ? nullptr : &line.fields});
  }
  const std::size_t count = rows.size();
  if (medium_entries != nullptr) {
    for (std::string_view entry : *medium_entries) {
      if (const auto parameter = preset_parameter(entry)) {
        // Every column starts with medium's value. With "medium a=1" and "slow a=2 b=3", a becomes
        // 1, 2 and b becomes unset, 3.
        table.values.emplace(parameter->key,
                             std::vector<std::optional<std::string_view>>(
                                 count, std::optional<std::string_view>(parameter->value)));
      }
    }
  }
  for (std::size_t c = 0; c < count; ++c) {
    table.combinations.push_back(rows[c].combination);
    if (rows[c].changes == nullptr) continue;
    for (std::string_view change : *rows[c].changes) {
      if (change.starts_with('-')) {
        // The text behind "-" is looked up as a key as it stands, without preset_parameter(); it
        // unsets this column only, and an unknown key changes nothing.
        const auto found = table.values.find(change.substr(1));
        if (found != table.values.end()) found->second[c].reset();
        continue;
      }
      const auto entry = preset_parameter(change);
      if (!entry) continue;
      // A key medium lacks gets a column list that is unset everywhere but here. A later change of
      // the same key in a row wins.
      auto [slot, added] =
          table.values.try_emplace(entry->key, std::vector<std::optional<std::string_view>>(count));
      slot->second[c] = entry->value;
    }
  }
  return table;
}

}  // namespace

// The leading digits count and text behind them is ignored. x265 versions become major * 100 +
// minor: "3.5" is 305 and "3.10" is 310, so they order as numbers; "3" is 300.
std::optional<long> version_number(Encoder encoder, std::string_view version) {
  const auto number = [&version]() -> std::optional<long> {
    long value = 0;
    std::size_t digits = 0;
    while (digits < version.size() && version[digits] >= '0' && version[digits] <= '9' &&
           digits < 9) {
      value = value * 10 + (version[digits] - '0');
      ++digits;
    }
    if (digits == 0) return std::nullopt;
    // Consumes what was read, so the second call goes on at the "." behind the major number.
    version.remove_prefix(digits);
    return value;
  };
  const auto major = number();
  if (!major || encoder != Encoder::x265) return major;
  long minor = 0;
  if (version.starts_with('.')) {
    version.remove_prefix(1);
    minor = number().value_or(0);
  }
  // A minor above 99 is held at 99, or it would run into the next major version.
  return *major * 100 + std::min(minor, 99L);
}

// Both ends are needed and both belong to the span: "3.0-3.5" for x265 is 300 to 305. An open end
// gives nullopt, unlike in read_option_revisions().
std::optional<VersionSpan> version_span(Encoder encoder, std::string_view range) {
  const std::size_t dash = range.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  const auto low = version_number(encoder, range.substr(0, dash));
  const auto high = version_number(encoder, range.substr(dash + 1));
  if (!low || !high) return std::nullopt;
  return VersionSpan{*low, *high};
}

// "2868-" (no end: still taken) or "316-2116", comma-separated, as spans.
void read_option_revisions(const Line& line, std::vector<OptionRevisions>& out) {
  if (line.fields.size() != 2) return;
  std::string_view spans = line.fields[1];
  while (!spans.empty()) {
    const std::size_t comma = std::min(spans.find(','), spans.size());
    const std::string_view span = spans.substr(0, comma);
    // The last span has no comma behind it; the bound keeps remove_prefix within the text and
    // leaves it empty, which ends the loop.
    spans.remove_prefix(std::min(comma + 1, spans.size()));
    const std::size_t dash = span.find('-');
    if (dash == std::string_view::npos) continue;
    const auto low = version_number(Encoder::x264, span.substr(0, dash));
    const auto high = version_number(Encoder::x264, span.substr(dash + 1));
    // A missing end is accepted only when nothing follows the dash: "2868-" runs to the largest
    // long, while "2868-x" is skipped.
    if (!low || (!high && dash + 1 != span.size())) continue;
    out.push_back({line.fields[0], {*low, high.value_or(std::numeric_limits<long>::max())}});
  }
}

std::vector<PresetTable> read_preset_tables(std::string_view data, std::string_view context) {
  Encoder encoder = Encoder::x264;
  std::vector<OptionRevisions> option_revisions;
  std::vector<Block> blocks;
  // Lines in front of the first block make a block of their own: a file of
  // one table without block lines.
  blocks.emplace_back();
  bool started = false;
  for (const Line& line : lines_of(data)) {
    const std::string_view first = line.fields.empty() ? std::string_view() : line.fields.front();
    if (line.head == "encoder") {
      encoder = first == "x265" ? Encoder::x265 : Encoder::x264;
      continue;
    }
    if (line.head == "option") {
      read_option_revisions(line, option_revisions);
      continue;
    }
    if (line.head == "table" || line.head == "defaults") {
      // The first block line takes over the block already there, together with anything read in
      // front of it; later ones open a new block.
      if (started) blocks.emplace_back();
      started = true;
      blocks.back().defaults = line.head == "defaults";
      blocks.back().range = first;
      continue;
    }
    Block& block = blocks.back();
    if (line.head == "version") {
      block.version = first;
    } else if (line.head == "build") {
      block.build = first;
    } else if (line.head == "cores") {
      block.cores = first;
    } else if (line.head == "made-with") {
      block.made_with = line.rest;
    } else if (line.head == "presets") {
      block.presets = line.fields;
    } else if (line.head == "tunes") {
      block.tunes = line.fields;
    } else if (line.head == "lacks") {
      block.lacks = line.fields;
    } else {
      // Any other head is kept as a row; table_of() drops it if it names no listed preset.
      block.rows.push_back(line);
    }
  }
  PresetTable base;
  base.encoder = encoder;
  base.context = context_of(context, encoder);
  std::vector<PresetTable> tables;
  for (const Block& block : blocks) {
    if (!block.defaults) {
      tables.push_back(table_of(encoder, block, block));
      continue;
    }
    // A defaults block takes the table of the range that holds its build.
    const auto build = version_number(encoder, block.build);
    // The first range that holds the build wins. A defaults block whose build is unreadable or in
    // no range yields no table.
    for (const Block& owner : blocks) {
      const auto span = owner.defaults ? std::nullopt : version_span(encoder, owner.range);
      if (build && span && span->low <= *build && *build <= span->high) {
        // NOLINTNEXTLINE(readability-suspicious-call-argument): owner's rows, this block's medium
        tables.push_back(table_of(encoder, owner, block));
        break;
      }
    }
  }
  // Context and option revisions belong to the whole data, wherever their lines stand, so each
  // table gets the full lists.
  for (PresetTable& table : tables) {
    table.context = base.context;
    table.option_revisions = option_revisions;
  }
  return tables;
}

PresetTable read_preset_table(std::string_view data, std::string_view context) {
  std::vector<PresetTable> tables = read_preset_tables(data, context);
  // Data that holds nothing but a defaults block yields no table.
  if (tables.empty()) return {};
  return std::move(tables.front());
}

const std::vector<PresetTable>& preset_tables(Encoder encoder) {
  static const std::vector<PresetTable> x264 =
      read_preset_tables(preset_text::x264(), preset_text::context());
  static const std::vector<PresetTable> x265 =
      read_preset_tables(preset_text::x265(), preset_text::context());
  return encoder == Encoder::x265 ? x265 : x264;
}

const PresetTable& preset_table(Encoder encoder) {
  // The last of the ranges' tables: they stand oldest first, before the
  // defaults blocks' tables.
  const std::vector<PresetTable>& tables = preset_tables(encoder);
  // Needs at least one table. Later range tables replace earlier ones, so the data must list its
  // ranges oldest first.
  const PresetTable* newest = &tables.front();
  for (const PresetTable& table : tables) {
    if (table.table_build.empty()) newest = &table;
  }
  return *newest;
}

}  // namespace corvalin
