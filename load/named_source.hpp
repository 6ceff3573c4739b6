// The sources a user names, loaded the same way by the window and by
// corvalin-cli: a file's path, an http:// or https:// URL, or "-" for
// standard input. Nothing here keeps state between calls; a load can be
// stopped from another thread through its stop flag.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/byte_source.hpp"
#include "core/loaded_settings.hpp"
#include "core/settings_source.hpp"

namespace corvalin::load {

// A name as the user gave it, and as it is shown. A URL's user and password
// are in given() only, which goes to the request and nowhere else; shown()
// is what every output, caption and message names (the URL without them).
class NamedSource {
 public:
  NamedSource() = default;
  explicit NamedSource(std::string given);

  [[nodiscard]] const std::string& shown() const { return shown_; }
  // With a URL's credentials: for the request only, never for display.
  [[nodiscard]] const std::string& given() const { return given_; }
  [[nodiscard]] bool is_url() const { return url_; }
  [[nodiscard]] bool is_standard_input() const { return given_ == "-"; }
  // What a caption names: a file's name without its folders (dropped_file_name
  // with the platform's separators), a URL's last path segment, percent-decoded
  // (net::url_file_name).
  [[nodiscard]] std::string file_name(std::string_view separators) const;

  friend bool operator==(const NamedSource&, const NamedSource&) = default;

 private:
  std::string given_;
  std::string shown_;
  bool url_ = false;
};

// Opens a URL (with its credentials) as bytes; reads check `stop` (may be
// null). Throws net::FetchError.
using UrlReader = std::function<std::unique_ptr<ByteSource>(const std::string& url,
                                                            const std::atomic<bool>* stop)>;

struct LoadOptions {
  bool sorted = false;
  // Set from another thread: the load throws Stopped at its next step (a
  // transfer's progress, a block of a paste). Outlives the load.
  const std::atomic<bool>* stop = nullptr;
  // How URLs are read (load/http_reader.hpp); empty: a URL fails to load.
  UrlReader read_url;
};

// A load given up because its stop flag was set.
class Stopped : public std::runtime_error {
 public:
  Stopped() : std::runtime_error("stopped") {}
};

// A file's or URL's settings (read_settings). Throws as read_settings does,
// net::FetchError for a URL, Stopped.
[[nodiscard]] FileSettings read_named(const NamedSource& source, const LoadOptions& options);

// A file or URL loaded as the window's drop loads a file (load_file), named
// by its shown name. Throws as read_named does.
[[nodiscard]] LoadedSettings load_named(const NamedSource& source, const LoadOptions& options);

// Pasted text in any accepted shape (load_paste), given up when the stop
// flag is set: throws Stopped then.
[[nodiscard]] LoadedSettings load_pasted_text(std::string_view pasted, const LoadOptions& options);

// Pasted text read from standard input to its end (PastedText), loaded as the
// window's paste loads it. A failing read throws std::system_error, running
// out of memory NotEnoughMemory.
[[nodiscard]] LoadedSettings load_pasted(const LoadOptions& options);

// What corvalin-cli says of a standard input that is empty where a stream or
// pasted text is needed.
inline constexpr std::string_view empty_standard_input = "empty";

// A stream piped in on standard input, read up to the locating reader's
// budget: its settings as a file's (read_settings). An empty standard input
// throws std::runtime_error with empty_standard_input.
[[nodiscard]] FileSettings read_standard_input(const LoadOptions& options);

// A source compared with another: "-" is standard input, a stream when its
// first bytes start a container or a raw stream the locating reader knows,
// else pasted text (load_pasted); any other a file or URL (load_named). One
// without settings throws std::runtime_error with no_settings_message, an
// empty standard input with empty_standard_input; one that cannot be read
// throws as load_named does.
[[nodiscard]] LoadedSettings load_compared(const NamedSource& source, const LoadOptions& options);

// How a message names a source by its shown name: "standard input" for "-",
// else quote_path of the name.
[[nodiscard]] std::string source_in_message(std::string_view shown);

}  // namespace corvalin::load
