// A property that fails stops the fuzzer with the property's text; libFuzzer
// then saves the input that broke it.
#pragma once

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                               \
  do {                                                                                      \
    if (!(condition)) {                                                                     \
      std::fprintf(stderr, "%s:%d: property failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                         \
    }                                                                                       \
  } while (false)

namespace corvalin::fuzz {

// Inputs up to this size are also run through the quadratic reference.
inline constexpr std::size_t reference_limit = 512;

}  // namespace corvalin::fuzz
