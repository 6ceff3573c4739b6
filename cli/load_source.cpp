#include "cli/load_source.hpp"

#include <new>
#include <stdexcept>

#include "cli/paste_input.hpp"
#include "cli/path_quoting.hpp"
#include "cli/url_reading.hpp"
#include "core/byte_source.hpp"
#include "core/locate.hpp"
#include "core/no_settings.hpp"
#include "net/url_name.hpp"

namespace corvalin::cli {
namespace {

// Loads pasted text; running out of memory anywhere on the way names the
// paste's size.
LoadedSettings load_text(int fd, std::string_view start, bool sorted) {
  // The pasted bytes go before the entries are walked: a paste of gigabytes
  // costs its own size twice at most, as read and as loaded.
  const auto pasted = PastedText::read_all(fd, start);
  try {
    return load_paste(pasted.view(), sorted);
  } catch (const std::bad_alloc&) {
    throw NotEnoughMemory(pasted.view().size());
  }
}

LoadedSettings load_stream(const std::string& start, bool sorted) {
  MemorySource bytes(start);
  return load_file(bytes, "-", sorted);
}

}  // namespace

FileSettings read_named(const std::string& name) {
  if (!net::is_url(name)) return read_settings(name);
  return read_settings(*open_url(name));
}

LoadedSettings load_named(const std::string& name, bool sorted) {
  return load_file(read_named(name), name, sorted);
}

LoadedSettings load_pasted(bool sorted) {
  return load_text(0, {}, sorted);
}

LoadedSettings load_standard_input(bool sorted) {
  return load_stream(read_stream_start(0, locate_read_budget), sorted);
}

LoadedSettings load_source(const std::string& name) {
  LoadedSettings loaded;
  if (name == "-") {
    // A stream is told by its first bytes, as the locating reader tells
    // containers apart; anything else is pasted text, read to its end.
    const std::string start = read_stream_start(0, locate_read_budget);
    loaded = container_of(start) == Container::unknown ? load_text(0, start, false)
                                                       : load_stream(start, false);
    if (loaded.source().kind == LoadedSource::Kind::paste) return loaded;
  } else {
    loaded = load_named(name);
  }
  if (!loaded.has_settings()) throw std::runtime_error(no_settings_message(loaded.source().place));
  return loaded;
}

std::string source_in_message(const std::string& name) {
  return name == "-" ? "standard input" : quote_path(name);
}

}  // namespace corvalin::cli
