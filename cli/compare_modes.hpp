// corvalin-cli --diff and --table: the settings of two sources compared, or
// of many lined up in one table. Each source is a FILE, read as the window's
// drop reads it, or "-" for pasted text on standard input.
#pragma once

#include <string>
#include <vector>

#include "cli/output.hpp"
#include "cli/output_sink.hpp"
#include "load/named_source.hpp"

namespace corvalin::cli {

// Prints the rows of a against b that differ (all rows with all set): as a
// diff for Format::lines, one object for Format::json, spreadsheet rows for
// Format::excel. Returns 0 when nothing differs, 1 when something does, 2
// when a source cannot be read or holds no settings (message on standard
// error, nothing printed).
// A failed write throws WriteError.
int run_diff(ByteSink& out, const load::NamedSource& a, const load::NamedSource& b, Format format,
             bool all, const load::LoadOptions& options);

// Prints one row per key across the files and one column per file that could
// be read. A file that cannot be read is named on standard error and left
// out; the status is then 1, otherwise 0.
int run_table(ByteSink& out, const std::vector<load::NamedSource>& files,
              const load::LoadOptions& options);

}  // namespace corvalin::cli
