// Realistic settings texts of any size for the core benchmarks: the parameters
// of the x264 and x265 test streams, repeated in each shape a user meets.
#pragma once

#include <cstddef>
#include <string>

namespace corvalin::bench {

// A stream's settings text: the x264 header up to "options: ", then parameters
// separated by single spaces, cut to exactly `size` bytes.
[[nodiscard]] std::string settings_text(std::size_t size);

// Pasted shapes, each exactly `size` bytes: parameters separated by " / ", and
// a command line of "--name value" and "--switch" options.
[[nodiscard]] std::string slash_list(std::size_t size);
[[nodiscard]] std::string command_line(std::size_t size);

// An encoder's settings string of `count` made-up parameters whose names are
// out of alphabetical order, so that sorting them has work to do.
[[nodiscard]] std::string unsorted_parameters(int count);

}  // namespace corvalin::bench
