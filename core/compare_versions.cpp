/*
 * Explains rows that only one side holds by the preset tables of the two encoder versions.
 * version_notes looks each such key up in both tables and notes it when the side that has it
 * writes it and the other does not. The two joining functions escape those notes and put them into
 * one text, differing only in the separator.
 */
#include "core/compare_versions.hpp"

#include "core/line_escape.hpp"
#include "core/preset_table.hpp"
#include "core/version_forms.hpp"

namespace corvalin {
namespace {

bool writes(const PresetTable& table, std::string_view key) {
  return table.values.contains(key) || table.context.contains(key);
}

// "x265 3.6", "x264 r3192".
std::string version_name(const PresetTable& table) {
  return std::string(encoder_name(table.encoder)) + (table.encoder == Encoder::x264 ? " r" : " ") +
         std::string(table.build);
}

}  // namespace

std::vector<std::string> version_notes(std::span<const CompareRow> rows, const Explanation& a,
                                       const Explanation& b) {
  std::vector<std::string> notes;
  // Tables are compared by address. Two different encoders give no notes either, since their keys
  // do not differ by version.
  if (a.table == nullptr || b.table == nullptr || a.table == b.table ||
      a.table->encoder != b.table->encoder) {
    return notes;
  }
  for (const CompareRow& row : rows) {
    if (row.status != CompareStatus::only_a && row.status != CompareStatus::only_b) continue;
    const bool in_a = row.status == CompareStatus::only_a;
    const PresetTable& lacking = in_a ? *b.table : *a.table;
    const PresetTable& holding = in_a ? *a.table : *b.table;
    const std::string_view key = matching_key(row.key);
    // A table may hold the key as the row spells it or in its matching form. Either counts as
    // written, so a key that was merely respelled between versions gets no note.
    if (!writes(holding, row.key) && !writes(holding, key)) continue;
    if (writes(lacking, row.key) || writes(lacking, key)) continue;
    notes.push_back(std::string(row.key) + ": " + version_name(holding) + " writes it, " +
                    version_name(lacking) + " does not");
  }
  return notes;
}

namespace {

std::string joined_notes(std::span<const std::string> notes, std::string_view separator) {
  std::string text;
  for (const std::string& note : notes) {
    if (!text.empty()) text += separator;
    append_escaped(text, note);
  }
  return text;
}

}  // namespace

std::string version_notes_line(std::span<const std::string> notes) {
  return joined_notes(notes, "; ");
}

// An escaped note holds no LF of its own, so each line is one note.
std::string version_notes_lines(std::span<const std::string> notes) {
  return joined_notes(notes, "\n");
}

}  // namespace corvalin
