// Time per file of the settings read that the window and corvalin-cli use,
// and the bytes it reads, for the files named on the command line (after the
// benchmark flags): bench/locate-bench.sh passes the fixtures and large files.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "core/locate.hpp"
#include "core/settings_source.hpp"

namespace {

void read_settings_of(benchmark::State& state, const std::string& path) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(corvalin::read_settings(path));
  }
  corvalin::FileSource file(path);
  const corvalin::LocatedSettings located = corvalin::locate_settings(file);
  const corvalin::FileSettings settings = corvalin::read_settings(path);
  state.counters["file_bytes"] = static_cast<double>(file.size());
  // The fixed-place text comes from the locator's first read, so this is the
  // whole read.
  state.counters["bytes_read"] = static_cast<double>(located.bytes_read);
  state.counters["found"] =
      settings.source.place() == corvalin::SettingsSource::Place::not_found ? 0 : 1;
  state.SetLabel(corvalin::describe_source(settings.source));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    const std::string path = argv[i];
    benchmark::RegisterBenchmark(path.c_str(), [path](benchmark::State& state) {
      read_settings_of(state, path);
    })->Unit(benchmark::kMicrosecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
