// Test support: the failure code readf reports for a path, with its message
// held to the code's own or to the one that says what happened.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/io_error.hpp"
#include "core/readf.hpp"

namespace corvalin_test {

// The IoError code of readf(path); 0 when it reads without failing. Its
// message is `message`, or the code's (io_error_message) when that is empty.
inline int readf_error_code(const std::string& path, const std::string& message = {}) {
  try {
    (void)corvalin::readf(path);
  } catch (const corvalin::IoError& error) {
    EXPECT_EQ(error.what(), message.empty() ? corvalin::io_error_message(error.code()) : message);
    return error.code();
  }
  return 0;
}

}  // namespace corvalin_test
