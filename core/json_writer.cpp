#include "core/json_writer.hpp"

namespace corvalin::json {

void append_chars(std::string& out, std::string_view bytes) {
  static constexpr char hex[] = "0123456789abcdef";
  const auto plain = [](char c) { return c >= 0x20 && c != '"' && c != '\\'; };
  for (std::size_t at = 0; at < bytes.size();) {
    // Runs of bytes 0x20..0x7F that stand for themselves go out whole.
    std::size_t run = at;
    while (run < bytes.size() && plain(bytes[run])) ++run;
    out.append(bytes.substr(at, run - at));
    if (run == bytes.size()) break;
    at = run + 1;
    const char c = bytes[run];
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"':
        out += "\\\"";
        continue;
      case '\\':
        out += "\\\\";
        continue;
      case '\b':
        out += "\\b";
        continue;
      case '\f':
        out += "\\f";
        continue;
      case '\n':
        out += "\\n";
        continue;
      case '\r':
        out += "\\r";
        continue;
      case '\t':
        out += "\\t";
        continue;
      default:
        break;
    }
    if (byte < 0x20) {
      out += "\\u00";
      out.push_back(hex[byte >> 4]);
      out.push_back(hex[byte & 0xF]);
    } else {
      out.push_back(static_cast<char>(0xC0 | (byte >> 6)));
      out.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
    }
  }
}

void append_string(std::string& out, std::string_view bytes) {
  out.push_back('"');
  append_chars(out, bytes);
  out.push_back('"');
}

void append_string_or_null(std::string& out, std::optional<std::string_view> bytes) {
  if (bytes) {
    append_string(out, *bytes);
  } else {
    out += "null";
  }
}

void append_key(std::string& out, std::string_view name, bool first) {
  if (!first) out.push_back(',');
  append_string(out, name);
  out.push_back(':');
}

void write_chars(ByteSink& out, std::string_view bytes) {
  constexpr std::size_t piece_size = std::size_t{1} << 16;
  std::string piece;
  for (std::size_t at = 0; at < bytes.size(); at += piece_size) {
    piece.clear();
    append_chars(piece, bytes.substr(at, piece_size));
    out.write(piece);
  }
}

}  // namespace corvalin::json
