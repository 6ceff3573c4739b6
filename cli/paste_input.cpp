/*
 * Drains standard input to its end, then keeps only what precedes the first byte 0.
 */
#include "cli/paste_input.hpp"

#include <iostream>
#include <iterator>

namespace corvalin::cli {

std::string read_paste_from_stdin() {
  std::string text{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
  return text.substr(0, text.find('\0'));
}

}  // namespace corvalin::cli
