// What corvalin-cli --reproduce prints: the options that make each source's
// encode again (core/render_reproduce.hpp).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/output.hpp"
#include "cli/output_sink.hpp"
#include "core/render_reproduce.hpp"
#include "load/named_source.hpp"

namespace corvalin::cli {

// The form of a name in reproduce_form_names; nullopt for anything else.
[[nodiscard]] std::optional<ReproduceForm> reproduce_form(std::string_view name);

// --reproduce over --paste (files empty) or FILEs: the usual headers between
// several files, the usual message and status 1 for a file without settings
// (and for settings of neither x264 nor x265); a second pass's first pass is
// named on standard error. The status to exit with. A failed write throws
// WriteError; a failing read of standard input std::system_error.
int run_reproduce(StandardOutput& out, Format format, ReproduceForm form,
                  const std::vector<load::NamedSource>& files, const load::LoadOptions& options);

}  // namespace corvalin::cli
