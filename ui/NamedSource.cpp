#include "ui/NamedSource.hpp"

#include "core/dropped_file_name.hpp"
#include "net/http_source.hpp"
#include "net/url_name.hpp"
#include "platform/shell_drop.hpp"

std::string ShownName(const std::string& name) {
  if (corvalin::net::is_url(name)) return corvalin::net::url_file_name(name);
  return std::string(corvalin::dropped_file_name(name, platform::path_separators()));
}

corvalin::LoadedSettings LoadNamed(const std::string& name, bool sorted, std::stop_token) {
  if (!corvalin::net::is_url(name)) return corvalin::load_file(name, sorted);
  const std::string shown = corvalin::net::shown_url(name);
  const std::unique_ptr<corvalin::ByteSource> source = corvalin::net::open_http(shown);
  return corvalin::load_file(*source, shown, sorted);
}
