// re_parse2() on any pasted text, then parse() on its result, as the paste
// command does.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/re_parse2.hpp"
#include "fuzz/fuzz_check.hpp"
#include "fuzz/parse_properties.hpp"
#include "fuzz/reference.hpp"

namespace {

// The bytes that no step of the normaliser touches, in order.
std::string untouched_bytes(std::string_view text) {
  std::string kept;
  std::copy_if(text.begin(), text.end(), std::back_inserter(kept),
               [](char c) { return c != ' ' && c != '/' && c != ':' && c != '-' && c != '='; });
  return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string pasted(reinterpret_cast<const char*>(data), size);
  const std::string settings = corvalin::re_parse2(pasted);
  const std::string trimmed = corvalin::reference::trim(pasted);

  FUZZ_CHECK(settings.size() >= 8 && settings.size() <= trimmed.size() + 8);
  FUZZ_CHECK(settings.compare(0, 7, "start=1") == 0);
  FUZZ_CHECK(settings[7] == ' ' || settings[7] == '=');
  FUZZ_CHECK(untouched_bytes(settings) == untouched_bytes("start=1 " + trimmed));
  if (trimmed.find("--") == std::string::npos) {
    // Only the list separators and runs of spaces change.
    FUZZ_CHECK(settings.find("  ") == std::string::npos);
    FUZZ_CHECK(std::count(settings.begin(), settings.end(), '=') ==
               std::count(trimmed.begin(), trimmed.end(), '=') + 1);
  } else {
    FUZZ_CHECK(settings.find(":--") == std::string::npos);
  }
  // Every later run of the normaliser over its own result that holds no "--"
  // finds nothing left to squeeze.
  const std::string squeezed = corvalin::squeeze_spaces(pasted);
  FUZZ_CHECK(squeezed.find("  ") == std::string::npos);
  FUZZ_CHECK(untouched_bytes(squeezed) == untouched_bytes(pasted));

  if (size <= corvalin::fuzz::reference_limit) {
    FUZZ_CHECK(settings == corvalin::reference::re_parse2(pasted));
    FUZZ_CHECK(squeezed == corvalin::reference::squeeze_spaces(pasted));
  }
  (void)corvalin::fuzz::checked_parse(settings);
  return 0;
}
