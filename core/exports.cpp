#include "core/exports.hpp"

#include "core/text_ops.hpp"

namespace corvalin {
namespace {

enum class Format { excel, param };

struct NameValue {
  std::string_view name;
  std::string_view value;
};

NameValue split_entry(std::string_view entry, std::string& padded, Format format) {
  if (text_find(" ", entry) == 0) {
    padded.assign(entry);
    padded.push_back(' ');
    entry = padded;
  }
  const TextPos e = text_find("=", entry);
  const TextPos s = text_find(" ", entry);
  if (e == 0) return {text_left(entry, s - 1), format == Format::excel ? " " : ""};
  return {text_left(entry, e - 1), text_mid(entry, e + 1, format == Format::excel ? s : s - 1)};
}

}  // namespace

std::string items_as_text(std::span<const std::string_view> entries) {
  return lines_to_text(entries);
}

std::string items_as_excel(std::span<const std::string_view> entries) {
  std::string result;
  std::string padded;
  for (std::string_view entry : entries) {
    const NameValue row = split_entry(entry, padded, Format::excel);
    result.append(row.name);
    result.push_back('\t');
    result.append(row.value);
    result.push_back('\r');
  }
  return result;
}

std::string items_as_param(std::span<const std::string_view> entries) {
  std::string result;
  std::string padded;
  for (std::string_view entry : entries) {
    const NameValue piece = split_entry(entry, padded, Format::param);
    result.append("--");
    result.append(piece.name);
    result.push_back(' ');
    result.append(piece.value);
  }
  return result;
}

}  // namespace corvalin
