// The settings processing written the slow, literal way: 1-based positions,
// deletion from the front in a loop, a copy of the rest for every replacement.
// Shares no code with core/, so the fuzz targets can hold the fast functions
// to it byte for byte on small inputs. Quadratic: keep the inputs small.
#pragma once

#include <string>
#include <vector>

namespace corvalin::reference {

using Pos = long long;

Pos find(const std::string& needle, const std::string& text);
std::string mid(const std::string& text, Pos start, Pos count);
std::string left(const std::string& text, Pos count);
void erase(std::string& text, Pos start, Pos count);
std::string trim(const std::string& text);
std::string trim_right(const std::string& text);
std::string replace_all(const std::string& text, const std::string& old_text,
                        const std::string& new_text);
char byte_at(const std::string& text, Pos position);

struct Parsed {
  std::string display;
  std::vector<std::string> items;
};

Parsed parse(std::string text);
std::string squeeze_spaces(std::string text);
std::string re_parse2(std::string text);

// The exports of the right pane's entries; an entry without a space counts as
// one that ends in a space.
std::string items_as_text(const std::vector<std::string>& entries);
std::string items_as_excel(const std::vector<std::string>& entries);
// A cell of a spreadsheet text behind the apostrophe that keeps it from being
// evaluated, where it needs one; each part behind a TAB, CR or LF is a cell too.
std::string guarded(std::string cell);
std::string items_as_param(const std::vector<std::string>& entries);

}  // namespace corvalin::reference
