// Test support: a folder of copies of a fixture under the system's temporary
// folder, taken away with the value.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace corvalin_test {

class ScratchTree {
 public:
  // `count` copies of the fixture, named so that byte order is number order.
  ScratchTree(const char* fixture, int count) {
    std::random_device random;
    root_ =
        std::filesystem::temp_directory_path() / ("corvalin-load-test-" + std::to_string(random()));
    std::filesystem::create_directories(root_ / "a");
    std::ifstream in(std::string(CORVALIN_FIXTURES) + "/" + fixture, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    for (int i = 0; i < count; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "a/%04d.264", i);
      std::ofstream(root_ / name, std::ios::binary) << bytes;
    }
  }
  ~ScratchTree() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  ScratchTree(const ScratchTree&) = delete;
  ScratchTree& operator=(const ScratchTree&) = delete;

  [[nodiscard]] std::string root() const { return root_.string(); }
  // name with "/" between its parts, as the walk names it on this system.
  [[nodiscard]] std::string path(const std::string& name) const {
    return (root_ / std::filesystem::path(name).make_preferred()).string();
  }

 private:
  std::filesystem::path root_;
};

}  // namespace corvalin_test
