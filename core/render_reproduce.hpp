// The texts of a reproduction of loaded settings (core/reproduce.hpp): what
// corvalin-cli --reproduce prints and what the window's "Copy as ... Options"
// commands put on the clipboard, so that both give the same bytes.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/loaded_settings.hpp"
#include "core/render_settings.hpp"
#include "core/reproduce.hpp"

namespace corvalin {

// What corvalin-cli and the window say of settings that are neither x264's
// nor x265's: there is no encoder to reproduce them with.
inline constexpr std::string_view neither_x264_nor_x265 = "neither x264 nor x265 settings";

// The forms by their names on the command line.
inline constexpr std::array<std::pair<std::string_view, ReproduceForm>, 3> reproduce_form_names{
    {{"encoder", ReproduceForm::encoder},
     {"ffmpeg", ReproduceForm::ffmpeg},
     {"handbrake", ReproduceForm::handbrake}}};

// The reproduction of the settings in their written order (the sort state
// does not count), with a file's stream facts.
[[nodiscard]] Reproduction reproduce(const LoadedSettings& settings);

// Why the form has no line for the reproduction: the reason it gives for that
// form or all ("no options are made for kvazaar, ..."), else
// neither_x264_nor_x265.
[[nodiscard]] std::string reproduce_refusal(const Reproduction& reproduction, ReproduceForm form);

// The form's arguments, shell-quoted, on one line without a line end; empty
// when the settings are neither x264's nor x265's. The window copies this.
[[nodiscard]] std::string reproduction_line(const Reproduction& reproduction, ReproduceForm form);

// One object and LF: {"source","encoder","version","preset","tune","exact",
// "stream_facts","pass","before":{form:text|null},"forms":{form:line|null},
// "arguments":{form:[...]},"unverified":[{"key","reason","form"}],
// "not_reproducible":[...]}, bytes as the JSON writer gives them; a note's
// "form" is null when it holds for every form.
[[nodiscard]] std::string reproduction_as_json(std::string_view source,
                                               const Reproduction& reproduction);

// Format::lines: reproduction_line and LF (empty without an encoder);
// Format::json: reproduction_as_json; other formats: empty.
[[nodiscard]] std::string render_reproduction(const LoadedSettings& settings, Format format,
                                              ReproduceForm form);

}  // namespace corvalin
