#include "ui/NamedSource.hpp"

#include <atomic>

#include "load/http_reader.hpp"
#include "load/named_source.hpp"
#include "platform/shell_drop.hpp"

std::string ShownName(const std::string& name) {
  return corvalin::load::NamedSource(name).file_name(platform::path_separators());
}

corvalin::LoadedSettings LoadNamed(const std::string& name, bool sorted, std::stop_token stop) {
  // The job's stop request sets the flag that the loader and the transfer look at.
  std::atomic<bool> stopped{stop.stop_requested()};
  const std::stop_callback on_stop(stop, [&stopped] { stopped = true; });
  corvalin::load::LoadOptions options;
  options.sorted = sorted;
  options.stop = &stopped;
  options.read_url = corvalin::load::http_reader();
  return corvalin::load::load_named(corvalin::load::NamedSource(name), options);
}
