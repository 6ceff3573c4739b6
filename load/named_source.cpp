/*
 * Loads whatever the user named: a path goes to read_settings, a URL through options.read_url, and
 * "-" to descriptor 0. read_named() reads the settings and load_named() loads them under the shown
 * name, while load_compared() looks at the first bytes of standard input to choose between a
 * stream and a paste. The stop flag is checked between steps and ends a load with Stopped.
 * Standard input can't be read twice, so bytes taken for a look must be passed on.
 */
#include "load/named_source.hpp"

#include <new>
#include <optional>
#include <stdexcept>

#include "core/dropped_file_name.hpp"
#include "core/locate.hpp"
#include "core/no_settings.hpp"
#include "core/shell_quoting.hpp"
#include "load/paste_input.hpp"
#include "net/range_source.hpp"
#include "net/url_name.hpp"

namespace corvalin::load {
namespace {

void check(const LoadOptions& options) {
  if (options.stop && options.stop->load()) throw Stopped();
}

// Loads pasted text; running out of memory anywhere on the way names the
// paste's size.
LoadedSettings load_text(int fd, std::string_view start, const LoadOptions& options) {
  // The pasted bytes go before the entries are walked: a paste of gigabytes
  // costs its own size twice at most, as read and as loaded.
  const auto pasted = PastedText::read_all(fd, start);
  // `pasted` is made outside the try so that the handler can still ask its size.
  try {
    return load_pasted_text(pasted.view(), options);
  } catch (const std::bad_alloc&) {
    throw NotEnoughMemory(pasted.view().size());
  }
}

LoadedSettings load_stream(const std::string& start, const LoadOptions& options) {
  MemorySource bytes(start);
  return load_file(bytes, "-", options.sorted);
}

}  // namespace

// url_ is worked out from given_, not from the moved-out parameter; this relies on given_ being
// declared first.
NamedSource::NamedSource(std::string given) : given_(std::move(given)), url_(net::is_url(given_)) {
  shown_ = url_ ? net::without_credentials(given_) : given_;
}

std::string NamedSource::file_name(std::string_view separators) const {
  if (url_) return net::url_file_name(shown_);
  return std::string(dropped_file_name(given_, separators));
}

FileSettings read_named(const NamedSource& source, const LoadOptions& options) {
  check(options);
  // "-" gets no special treatment here and would be read as a path; load_compared() picks it out
  // before.
  if (!source.is_url()) return read_settings(source.given());
  if (!options.read_url) throw net::FetchError("this program reads no URLs");
  try {
    return read_settings(*options.read_url(source.given(), options.stop));
  } catch (const net::FetchError&) {
    // A stop can end a transfer with a FetchError too, so the flag is asked first and a stopped
    // load throws Stopped.
    check(options);
    throw;
  }
}

LoadedSettings load_named(const NamedSource& source, const LoadOptions& options) {
  return load_file(read_named(source, options), source.shown(), options.sorted);
}

LoadedSettings load_pasted_text(std::string_view pasted, const LoadOptions& options) {
  check(options);
  if (!options.stop) return load_paste(pasted, options.sorted);
  std::optional<LoadedSettings> loaded = load_paste(pasted, options.sorted, *options.stop);
  if (!loaded) throw Stopped();
  // A flag set just as the load finished still counts, and the result is dropped.
  check(options);
  return std::move(*loaded);
}

LoadedSettings load_pasted(const LoadOptions& options) {
  return load_text(0, {}, options);
}

FileSettings read_standard_input(const LoadOptions& options) {
  check(options);
  const std::string start = read_stream_start(0, locate_read_budget);
  if (start.empty()) throw std::runtime_error(std::string(empty_standard_input));
  MemorySource bytes(start);
  return read_settings(bytes);
}

LoadedSettings load_compared(const NamedSource& source, const LoadOptions& options) {
  LoadedSettings loaded;
  if (source.is_standard_input()) {
    // A stream is told by its first bytes, as the locating reader tells
    // containers apart; anything else is pasted text, read to its end.
    const std::string start = read_stream_start(0, locate_read_budget);
    if (start.empty()) throw std::runtime_error(std::string(empty_standard_input));
    loaded = container_of(start) == Container::unknown ? load_text(0, start, options)
                                                       : load_stream(start, options);
    // A paste is returned even without settings; the check below applies to streams, files and
    // URLs.
    if (loaded.source().kind == LoadedSource::Kind::paste) return loaded;
  } else {
    loaded = load_named(source, options);
  }
  if (!loaded.has_settings()) throw std::runtime_error(no_settings_message(loaded.source().place));
  return loaded;
}

std::string source_in_message(std::string_view shown) {
  return shown == "-" ? "standard input" : quote_path(shown);
}

}  // namespace corvalin::load
