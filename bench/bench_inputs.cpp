/*
 * Turns two encoder fixtures into input texts of a requested length. The fixtures are read and
 * parsed on first use, and the resulting parameter list is shared by the three sized generators,
 * which differ in starting text, separator and the way a parameter is written. The generator that
 * takes a count needs no fixture and computes its names arithmetically, so equal counts give equal
 * texts.
 */
#include "bench/bench_inputs.hpp"

#include <stdexcept>
#include <string_view>
#include <vector>

#include "core/pane_entry.hpp"
#include "core/parse.hpp"
#include "core/readf.hpp"

namespace corvalin::bench {
namespace {

struct Sample {
  std::string header;
  std::vector<std::string> parameters;
};

// The real encoders' output rather than made-up words, so that item lengths,
// "=" positions and the share of switches are what users paste.
const Sample& sample() {
  // If a fixture fails to load, the exception leaves this static uninitialised, and the next call
  // tries again.
  static const Sample loaded = [] {
    Sample s;
    for (const char* name : {"/x264-medium.264", "/x265-default.265"}) {
      const std::string text = readf(std::string(CORVALIN_FIXTURES) + name);
      const std::size_t marker = text.find(options_marker);
      if (marker == std::string::npos) throw std::runtime_error("fixture without settings");
      if (s.header.empty()) s.header = text.substr(0, marker + options_marker.size());
      const ParsedSettings parsed = parse(text);
      for (std::size_t i = 0; i < parsed.items.size(); ++i) {
        std::string_view entry = pane_entry(parsed.items[i]);
        // The separator is added later, so a trailing space kept here would double it.
        if (!entry.empty() && entry.back() == ' ') entry.remove_suffix(1);
        // Copies the bytes, because the parsed items end with this iteration.
        if (!entry.empty()) s.parameters.emplace_back(entry);
      }
    }
    return s;
  }();
  return loaded;
}

template <typename Piece>
std::string repeat_to(std::size_t size, std::string text, std::string_view separator, Piece piece) {
  const std::vector<std::string>& parameters = sample().parameters;
  // The slack leaves room for the last piece, which may run past the size before the cut.
  text.reserve(size + 256);
  for (std::size_t i = 0; text.size() < size; ++i) {
    if (i != 0) text.append(separator);
    piece(text, parameters[i % parameters.size()]);
  }
  // Can cut a parameter in half, or the header itself when the size is smaller.
  text.resize(size);
  return text;
}

void as_is(std::string& text, const std::string& parameter) {
  text.append(parameter);
}

}  // namespace

std::string settings_text(std::size_t size) {
  return repeat_to(size, sample().header, " ", as_is);
}

std::string slash_list(std::size_t size) {
  return repeat_to(size, {}, " / ", as_is);
}

std::string command_line(std::size_t size) {
  return repeat_to(size, {}, " ", [](std::string& text, const std::string& parameter) {
    const std::size_t equals = parameter.find('=');
    text.append("--");
    if (equals == std::string::npos) {
      text.append(parameter);
    } else {
      // Splits at the first equals sign only: "a=b=c" becomes "--a b=c".
      text.append(parameter, 0, equals);
      text.push_back(' ');
      text.append(parameter, equals + 1);
    }
  });
}

std::string unsorted_parameters(int count) {
  std::string text = "x264 - core 164 - H.264/MPEG-4 AVC codec - options:";
  unsigned state = 12345;
  for (int i = 0; i < count; ++i) {
    // Unsigned arithmetic wraps. The first step gives 3554416254, hence " aWparam0=254".
    state = state * 1103515245u + 12345u;
    text += ' ';
    text += static_cast<char>('a' + (state >> 16) % 26);
    text += static_cast<char>('A' + (state >> 8) % 26);
    // The index keeps names distinct even when their two leading letters repeat.
    text += "param" + std::to_string(i) + '=' + std::to_string(state % 1000);
  }
  return text;
}

}  // namespace corvalin::bench
