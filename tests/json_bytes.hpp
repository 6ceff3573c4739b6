// Test support: the bytes a string of corvalin's JSON stands for
// (core/json_writer.hpp): its UTF-8 as it is, or, for a field its object
// names in "latin1_fields", the number of each character.
#pragma once

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace corvalin_test {

// Each character U+0000..U+00FF of the UTF-8 as the byte of its number.
inline std::string latin1_bytes(std::string_view utf8) {
  std::string bytes;
  for (std::size_t at = 0; at < utf8.size(); ++at) {
    const auto lead = static_cast<unsigned char>(utf8[at]);
    if (lead < 0x80) {
      bytes.push_back(static_cast<char>(lead));
    } else {
      bytes.push_back(static_cast<char>((lead & 0x03) << 6 | (utf8[++at] & 0x3F)));
    }
  }
  return bytes;
}

inline bool latin1_field(const nlohmann::json& object, const std::string& name) {
  const auto listed = object.find("latin1_fields");
  return listed != object.end() && std::find(listed->begin(), listed->end(), name) != listed->end();
}

inline std::string field_bytes(const nlohmann::json& object, const std::string& name) {
  const std::string utf8 = object.at(name).get<std::string>();
  return latin1_field(object, name) ? latin1_bytes(utf8) : utf8;
}

inline std::vector<std::string> field_byte_list(const nlohmann::json& object,
                                                const std::string& name) {
  std::vector<std::string> list;
  for (const auto& item : object.at(name)) {
    const std::string utf8 = item.get<std::string>();
    list.push_back(latin1_field(object, name) ? latin1_bytes(utf8) : utf8);
  }
  return list;
}

}  // namespace corvalin_test
