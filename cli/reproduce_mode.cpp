#include "cli/reproduce_mode.hpp"

#include <nlohmann/json.hpp>

#include <exception>
#include <iostream>

#include "cli/paste_input.hpp"
#include "cli/path_quoting.hpp"
#include "core/pane_entries.hpp"
#include "core/parse.hpp"
#include "core/re_parse2.hpp"

namespace corvalin::cli {
namespace {

nlohmann::ordered_json notes_json(const std::vector<ReproduceNote>& notes) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const ReproduceNote& note : notes) {
    list.push_back({{"key", latin1_to_utf8(note.key)}, {"reason", latin1_to_utf8(note.reason)}});
  }
  return list;
}

nlohmann::ordered_json or_null(const std::string& text) {
  if (text.empty()) return nullptr;
  return latin1_to_utf8(text);
}

std::string as_json(std::string_view source, const Reproduction& reproduction) {
  nlohmann::ordered_json forms = nlohmann::ordered_json::object();
  nlohmann::ordered_json arguments = nlohmann::ordered_json::object();
  nlohmann::ordered_json before = nlohmann::ordered_json::object();
  for (const auto& [name, form] : reproduce_form_names) {
    const std::vector<std::string> list = reproduce_arguments(reproduction, form);
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const std::string& argument : list) array.push_back(latin1_to_utf8(argument));
    forms[name] = reproduction.encoder ? nlohmann::ordered_json(latin1_to_utf8(shell_join(list)))
                                       : nlohmann::ordered_json(nullptr);
    arguments[name] = std::move(array);
    before[name] = or_null(reproduce_preamble(reproduction, form));
  }
  const nlohmann::ordered_json object = {
      {"source", latin1_to_utf8(source)},
      {"encoder", reproduction.encoder
                      ? nlohmann::ordered_json(std::string(encoder_name(*reproduction.encoder)))
                      : nlohmann::ordered_json(nullptr)},
      {"version", or_null(reproduction.data_version)},
      {"preset", or_null(reproduction.preset)},
      {"tune", or_null(reproduction.tune)},
      {"exact", reproduction.exact},
      {"stream_facts", reproduction.facts_known},
      {"pass", reproduction.pass},
      {"before", std::move(before)},
      {"forms", std::move(forms)},
      {"arguments", std::move(arguments)},
      {"unverified", notes_json(reproduction.unverified)},
      {"not_reproducible", notes_json(reproduction.not_reproducible)}};
  return object.dump() + "\n";
}

// One source's output, with its first pass named on standard error; false
// when the settings are neither x264's nor x265's.
bool write_one(StandardOutput& out, Format format, ReproduceForm form, std::string_view source,
               std::string_view settings_text, const StreamFacts* facts) {
  const ParsedSettings parsed = parse(settings_text);
  const std::vector<std::string_view> entries = pane_entries(parsed.items, false);
  const Reproduction reproduction = reproduce(settings_text, entries, facts);
  if (format == Format::json) {
    out.write(as_json(source, reproduction));
    return reproduction.encoder.has_value();
  }
  if (!reproduction.encoder) {
    out.flush();
    std::cerr << "corvalin-cli: " << quote_path(std::string(source))
              << ": neither x264 nor x265 settings" << std::endl;
    return false;
  }
  const std::string before = reproduce_preamble(reproduction, form);
  if (!before.empty()) {
    out.flush();
    std::cerr << "corvalin-cli: " << quote_path(std::string(source)) << ": " << before << std::endl;
  }
  out.write(shell_join(reproduce_arguments(reproduction, form)) + "\n");
  return true;
}

}  // namespace

std::optional<ReproduceForm> reproduce_form(std::string_view name) {
  for (const auto& [form_name, form] : reproduce_form_names) {
    if (form_name == name) return form;
  }
  return std::nullopt;
}

std::string render_reproduction(Format format, ReproduceForm form, std::string_view source,
                                std::string_view settings_text, const StreamFacts* facts) {
  const ParsedSettings parsed = parse(settings_text);
  const std::vector<std::string_view> entries = pane_entries(parsed.items, false);
  const Reproduction reproduction = reproduce(settings_text, entries, facts);
  if (format == Format::json) return as_json(source, reproduction);
  return shell_join(reproduce_arguments(reproduction, form)) + "\n";
}

int run_reproduce(StandardOutput& out, Format format, ReproduceForm form,
                  const std::vector<std::string>& files) {
  if (files.empty()) {
    std::string settings_text;
    {
      const auto pasted = PastedText::read_all(0);
      settings_text = re_parse2(pasted.view());
    }
    return write_one(out, format, form, "-", settings_text, nullptr) ? 0 : 1;
  }
  int status = 0;
  bool first_output = true;
  for (const std::string& path : files) {
    FileSettings settings;
    try {
      settings = read_settings(path);
    } catch (const std::exception& error) {
      out.flush();
      std::cerr << "corvalin-cli: " << quote_path(path) << ": " << error.what() << std::endl;
      status = 1;
      continue;
    }
    if (!settings.has_settings()) {
      out.flush();
      std::cerr << "corvalin-cli: " << quote_path(path) << ": no x264 or x265 settings found"
                << std::endl;
      status = 1;
      continue;
    }
    if (files.size() > 1 && format != Format::json) {
      out.write((first_output ? "==> " : "\n==> ") + quote_path(path) + " <==\n");
    }
    first_output = false;
    if (!write_one(out, format, form, path, settings.text, stream_facts_of(settings))) status = 1;
  }
  return status;
}

}  // namespace corvalin::cli
