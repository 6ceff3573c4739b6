// The one JSON writer of the program's outputs. Settings and names are bytes,
// JSON strings are Unicode, and the bytes come back exactly either way:
// - bytes that are well-formed UTF-8 (bytes/utf8.hpp; nearly every name and
//   setting) are written as that text: "café" reads as "café";
// - other bytes are written a byte per character, each as the code point of
//   its value (U+0000..U+00FF, so that Latin-1 gives the bytes back), and the
//   object holding them names the field in "latin1_fields":["display",...],
//   its last member. An array field named there holds every string so.
// In both, \" \\ \b \f \n \r \t and every other control character (below
// 0x20, DEL, U+0080..U+009F) and U+2028/U+2029 are \u escapes, so no reader
// sees a line end inside a string. Objects are written without spaces.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/byte_sink.hpp"

namespace corvalin::json {

enum class Form {
  text,   // well-formed UTF-8, written as it reads
  latin1  // a byte per character
};

// The form the bytes are written in: text when they are well-formed UTF-8.
[[nodiscard]] Form form_of(std::string_view bytes);

// The inside of a JSON string of the bytes in the form:
// text "a\"\xC3\xA9" -> a\"é; latin1 "\xe9" -> é (C3 A9), "\x85" -> \u0085.
void append_chars(std::string& out, std::string_view bytes, Form form);

// append_chars of bytes of any size, written in pieces of bounded size.
void write_chars(ByteSink& out, std::string_view bytes, Form form);

// One JSON object, written into out from '{' (at construction) to '}' (close).
class Object {
 public:
  explicit Object(std::string& out);

  // "name": the bytes as a string, in the form of form_of.
  void string(std::string_view name, std::string_view bytes);
  // The same, or null for nullopt.
  void string_or_null(std::string_view name, std::optional<std::string_view> bytes);
  // "name": an array of the strings, every one in latin1 when one is not text.
  void strings(std::string_view name, std::span<const std::string> list);
  void strings(std::string_view name, std::span<const std::string_view> list);
  // "name": for a value the caller appends (a number, true, an object...).
  void key(std::string_view name);
  // "name": for a string or array the caller appends in `form` (in pieces,
  // say): latin1 names the field.
  void key(std::string_view name, Form form);
  // "latin1_fields" when a field is latin1, then '}'.
  void close();

 private:
  std::string& out_;
  bool first_ = true;
  std::vector<std::string> latin1_fields_;
};

}  // namespace corvalin::json
