/*
 * Builds JSON in a string the caller owns, one member at a time. Object chooses a form for each
 * value, writes the key, which also records the names of latin1 fields, and has append_chars
 * escape the bytes. close writes the recorded names as the last member, so it has to come once,
 * after the other members. For a large value the caller can write the key with its form and send
 * the inside of the string through write_chars, which escapes the same way piece by piece.
 */
#include "core/json_writer.hpp"

#include <algorithm>

#include "bytes/utf8.hpp"

namespace corvalin::json {
namespace {

constexpr char hex[] = "0123456789abcdef";

void append_u_escape(std::string& out, char32_t code) {
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out.push_back(hex[(code >> shift) & 0xF]);
}

bool plain_ascii(char c) {
  // Bytes from 0x80 up fail whether char is signed or not: as negative values the first test, as
  // large ones the second.
  return c >= 0x20 && c < 0x7F && c != '"' && c != '\\';
}

// An ASCII byte that is not plain_ascii.
void append_ascii_escape(std::string& out, char c) {
  switch (c) {
    case '"':
      out += "\\\"";
      return;
    case '\\':
      out += "\\\\";
      return;
    case '\b':
      out += "\\b";
      return;
    case '\f':
      out += "\\f";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\t':
      out += "\\t";
      return;
    default:
      append_u_escape(out, static_cast<unsigned char>(c));
  }
}

bool escaped_code(char32_t code) {
  return (code >= 0x80 && code <= 0x9F) || code == 0x2028 || code == 0x2029;
}

template <typename Strings>
void append_string_array(std::string& out, const Strings& list, Form form) {
  out.push_back('[');
  bool first = true;
  for (const auto& bytes : list) {
    if (!first) out.push_back(',');
    first = false;
    out.push_back('"');
    append_chars(out, bytes, form);
    out.push_back('"');
  }
  out.push_back(']');
}

template <typename Strings>
Form form_of_all(const Strings& list) {
  // One string that is not UTF-8 turns the whole array to latin1, because latin1_fields can name a
  // field but not an element. An empty list is text.
  const bool text = std::all_of(list.begin(), list.end(), [](std::string_view bytes) {
    return form_of(bytes) == Form::text;
  });
  return text ? Form::text : Form::latin1;
}

}  // namespace

Form form_of(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size();) {
    if (static_cast<unsigned char>(bytes[at]) < 0x80) {
      ++at;
      continue;
    }
    const Utf8Character character = utf8_character(bytes, at);
    if (character.length == 0) return Form::latin1;
    at += character.length;
  }
  return Form::text;
}

void append_chars(std::string& out, std::string_view bytes, Form form) {
  for (std::size_t at = 0; at < bytes.size();) {
    // Runs of ASCII that stand for themselves go out whole.
    std::size_t run = at;
    while (run < bytes.size() && plain_ascii(bytes[run])) ++run;
    out.append(bytes.substr(at, run - at));
    if (run == bytes.size()) break;
    const auto byte = static_cast<unsigned char>(bytes[run]);
    // Right for the cases that use up one byte; the branches that take a whole character set it
    // again.
    at = run + 1;
    if (byte < 0x80) {
      append_ascii_escape(out, bytes[run]);
    } else if (form == Form::latin1) {
      if (escaped_code(byte)) {
        append_u_escape(out, byte);
      } else {
        // The two-byte UTF-8 form of U+0080 to U+00FF: 0xE9 becomes 0xC3 (0xC0 | 3) and 0xA9 (0x80
        // | 0x29).
        out.push_back(static_cast<char>(0xC0 | (byte >> 6)));
        out.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
      }
    } else {
      // Text: the bytes are well-formed, so a character is whole here.
      const Utf8Character character = utf8_character(bytes, run);
      if (character.length == 0) {
        // Not text after all: still valid JSON, if not the bytes.
        append_u_escape(out, byte);
      } else if (escaped_code(character.code)) {
        append_u_escape(out, character.code);
        at = run + character.length;
      } else {
        out.append(bytes.substr(run, character.length));
        at = run + character.length;
      }
    }
  }
}

void write_chars(ByteSink& out, std::string_view bytes, Form form) {
  // An escape makes at most six characters of one byte, so a piece of 64 KiB grows to 384 KiB at
  // most.
  constexpr std::size_t piece_size = std::size_t{1} << 16;
  std::string piece;
  for (std::size_t at = 0; at < bytes.size();) {
    std::size_t end = std::min(bytes.size(), at + piece_size);
    // A piece of text ends in front of a character, never inside one.
    while (form == Form::text && end < bytes.size() &&
           (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) {
      // Well-formed text has at most three continuation bytes in a row, so end moves back by three
      // at most and every round still advances.
      --end;
    }
    piece.clear();
    append_chars(piece, bytes.substr(at, end - at), form);
    out.write(piece);
    at = end;
  }
}

// Only a reference to out is kept, so the string must outlive the object.
Object::Object(std::string& out) : out_(out) {
  out_.push_back('{');
}

void Object::key(std::string_view name) {
  if (!first_) out_.push_back(',');
  first_ = false;
  out_.push_back('"');
  append_chars(out_, name, form_of(name));
  out_ += "\":";
}

// The name is copied, since the view may be gone by the time close lists it.
void Object::key(std::string_view name, Form form) {
  key(name);
  if (form == Form::latin1) latin1_fields_.emplace_back(name);
}

void Object::string(std::string_view name, std::string_view bytes) {
  // Chosen before the key is written, because key has to record a latin1 field.
  const Form form = form_of(bytes);
  key(name, form);
  out_.push_back('"');
  append_chars(out_, bytes, form);
  out_.push_back('"');
}

void Object::string_or_null(std::string_view name, std::optional<std::string_view> bytes) {
  if (bytes) {
    string(name, *bytes);
  } else {
    key(name);
    out_ += "null";
  }
}

void Object::strings(std::string_view name, std::span<const std::string> list) {
  const Form form = form_of_all(list);
  key(name, form);
  append_string_array(out_, list, form);
}

void Object::strings(std::string_view name, std::span<const std::string_view> list) {
  const Form form = form_of_all(list);
  key(name, form);
  append_string_array(out_, list, form);
}

void Object::close() {
  if (!latin1_fields_.empty()) {
    // Goes through the plain key, which adds the comma and does not record this field in the list
    // being written.
    key("latin1_fields");
    out_.push_back('[');
    for (std::size_t i = 0; i < latin1_fields_.size(); ++i) {
      if (i != 0) out_.push_back(',');
      out_.push_back('"');
      append_chars(out_, latin1_fields_[i], form_of(latin1_fields_[i]));
      out_.push_back('"');
    }
    out_.push_back(']');
  }
  out_.push_back('}');
}

}  // namespace corvalin::json
