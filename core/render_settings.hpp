// The texts of loaded settings, one per output format: what corvalin-cli
// prints and what the window's copy commands put on the clipboard, so that
// both give the same bytes.
#pragma once

#include "core/byte_sink.hpp"
#include "core/loaded_settings.hpp"

namespace corvalin {

enum class Format {
  lines,    // entries_as_lines
  display,  // the left pane's text
  text,     // items_as_text
  excel,    // items_as_excel
  param,    // items_as_param
  json,     // {"source":...,"display":...,"items":[...]} and LF, see json_writer.hpp
  csv,      // a sheet's format only (core/sheet.hpp): settings have no csv text
};

// Writes the settings in the format: their entries in display order, or their
// display text. The output goes out in pieces as it is made; memory stays
// about the size of the text (and one place per entry when sorted), however
// many entries a paste of gigabytes has. json's source is source_name().
void render_settings(ByteSink& out, const LoadedSettings& settings, Format format);

}  // namespace corvalin
