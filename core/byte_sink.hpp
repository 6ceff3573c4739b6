// Where rendered bytes go. A renderer writes its text in pieces as it makes
// them, so that printing a paste of gigabytes never holds all of its output.
#pragma once

#include <string>
#include <string_view>

namespace corvalin {

class ByteSink {
 public:
  virtual void write(std::string_view bytes) = 0;

 protected:
  ~ByteSink() = default;
};

// Collects the bytes: for the window, which needs a renderer's text whole, and
// for tests.
class StringSink final : public ByteSink {
 public:
  void write(std::string_view bytes) override { text.append(bytes); }
  std::string text;
};

}  // namespace corvalin
