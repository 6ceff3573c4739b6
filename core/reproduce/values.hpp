// The settings' values as the option rules read them: by key, the number
// forms x264 and x265 write, and the value pairs they join with ':' or ','.
#pragma once

#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace corvalin::reproduce_parts {

// Each key's first entry. Views into the settings text: they must not outlive
// it.
class Values {
 public:
  void add(std::string_view key, std::string_view value) { values_.emplace(key, value); }
  [[nodiscard]] std::optional<std::string_view> find(std::string_view key) const;
  // Empty when the key is not written.
  [[nodiscard]] std::string_view operator[](std::string_view key) const {
    return find(key).value_or("");
  }
  [[nodiscard]] bool contains(std::string_view key) const { return values_.contains(key); }

 private:
  std::unordered_map<std::string_view, std::string_view> values_;
};

// A whole number in the base, "0x" allowed in base 16; nullopt for anything
// else, trailing bytes included.
[[nodiscard]] std::optional<long> to_long(std::string_view text, int base = 10);
// A number as strtod reads it, the whole text; nullopt for anything else.
[[nodiscard]] std::optional<double> to_double(std::string_view text);

// The parts before and behind the first separator; the whole text and an
// empty second part without one: "1:0:0" at ':' gives "1" and "0:0".
[[nodiscard]] std::pair<std::string_view, std::string_view> split_at(std::string_view text,
                                                                     char separator);

// Whether a switch as the preset data gives it is on: "sao" yes, "no-sao" no,
// "x=1" yes.
[[nodiscard]] bool switched_on(std::string_view key, std::string_view value);

}  // namespace corvalin::reproduce_parts
