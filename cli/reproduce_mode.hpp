// What corvalin-cli --reproduce prints: the options that make each source's
// encode again.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/output.hpp"
#include "cli/output_sink.hpp"
#include "core/reproduce.hpp"
#include "core/settings_source.hpp"
#include "core/stream_facts.hpp"

namespace corvalin::cli {

// The forms by their names on the command line.
inline const std::vector<std::pair<std::string, ReproduceForm>> reproduce_form_names{
    {"encoder", ReproduceForm::encoder},
    {"ffmpeg", ReproduceForm::ffmpeg},
    {"handbrake", ReproduceForm::handbrake}};

// The form of a name in reproduce_form_names; nullopt for anything else.
[[nodiscard]] std::optional<ReproduceForm> reproduce_form(std::string_view name);

// The stream's parameter-set facts where the settings reader gives them.
template <typename Settings>
[[nodiscard]] const StreamFacts* stream_facts_of(const Settings& settings) {
  if constexpr (requires { settings.facts; }) {
    return settings.facts ? &*settings.facts : nullptr;
  } else {
    return nullptr;
  }
}

// lines: the form's arguments shell-quoted on one line and a LF. json: one
// object and a LF: {"source","encoder","version","preset","tune","exact",
// "stream_facts","pass","before","forms":{"encoder","ffmpeg","handbrake"},
// "arguments":{the same as arrays},"unverified":[{"key","reason"}],
// "not_reproducible":[...]}, bytes as latin1_to_utf8 gives them.
[[nodiscard]] std::string render_reproduction(Format format, ReproduceForm form,
                                              std::string_view source,
                                              std::string_view settings_text,
                                              const StreamFacts* facts);

// --reproduce over --paste (files empty) or FILEs: the usual headers between
// several files, the usual message and status 1 for a file without settings;
// a second pass's first pass is named on standard error. The status to exit
// with. A failed write throws WriteError.
int run_reproduce(StandardOutput& out, Format format, ReproduceForm form,
                  const std::vector<std::string>& files);

}  // namespace corvalin::cli
