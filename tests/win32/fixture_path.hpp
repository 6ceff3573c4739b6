// Test support: a fixture's path as the shell and the open dialog give it, a
// Windows path (Wine shows the Linux root as Z:).
#pragma once

#include <string>

namespace corvalin_test {

inline std::string fixture_path(const char* name) {
  std::string path = std::string(CORVALIN_FIXTURES) + "/" + name;
  if (path.front() == '/') path.insert(0, "Z:");
  for (char& c : path) c = c == '/' ? '\\' : c;
  return path;
}

}  // namespace corvalin_test
