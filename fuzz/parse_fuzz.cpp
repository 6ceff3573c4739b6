// parse() on any settings text: a stream's bytes or a normalised paste.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/parse_properties.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)corvalin::fuzz::checked_parse(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
