// Throughput of the settings text processing on texts of 1 KiB, 1 MiB and
// 64 MiB. Each function runs beside a memchr pass over the same bytes for a
// byte that does not occur: the cheapest full read of its input, measured in
// the same run so that the ratio does not depend on the machine.
//
// Names are <function>/<input>/<size>; the baseline is memchr/<input>/<size>.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/bench_inputs.hpp"
#include "core/explain.hpp"
#include "core/exports.hpp"
#include "core/pane_entry.hpp"
#include "core/parse.hpp"
#include "core/re_parse2.hpp"
#include "core/readf.hpp"

namespace {

using corvalin::bench::command_line;
using corvalin::bench::settings_text;
using corvalin::bench::slash_list;

constexpr std::size_t kib = 1024;
constexpr std::size_t sizes[] = {kib, kib* kib, 64 * kib* kib};

// "/1KiB", "/64MiB": the last part of a benchmark's name.
std::string size_suffix(std::size_t size) {
  std::string suffix = "/";
  suffix += size >= kib * kib ? std::to_string(size / (kib * kib)) + "MiB"
                              : std::to_string(size / kib) + "KiB";
  return suffix;
}

struct Input {
  const char* name;
  std::string (*make)(std::size_t);
};

// The three shapes a paste takes that change re_parse2's work: nothing to do,
// " / " to replace, and the full command-line rewrite.
constexpr Input settings{"settings", settings_text};
constexpr Input pasted_inputs[] = {settings, {"list", slash_list}, {"cmdline", command_line}};

// Inputs are built once per shape and size, outside the timed loops.
const std::string& text_of(const Input& input, std::size_t size) {
  static std::map<std::pair<std::string, std::size_t>, std::string> cache;
  auto [at, added] = cache.try_emplace({input.name, size});
  if (added) at->second = input.make(size);
  return at->second;
}

// The right pane's entries of a settings text, as the window exports them.
struct Entries {
  corvalin::ParameterItems items;
  std::vector<std::string_view> views;
};

const std::vector<std::string_view>& entries_of(std::size_t size) {
  static std::map<std::size_t, std::unique_ptr<Entries>> cache;
  std::unique_ptr<Entries>& entries = cache[size];
  if (!entries) {
    entries = std::make_unique<Entries>();
    entries->items = corvalin::parse(text_of(settings, size)).items;
    entries->views.reserve(entries->items.size());
    for (std::size_t i = 0; i < entries->items.size(); ++i) {
      entries->views.push_back(corvalin::pane_entry(entries->items[i]));
    }
  }
  return entries->views;
}

void count_bytes(benchmark::State& state, std::size_t bytes) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(bytes));
}

void memchr_pass(benchmark::State& state, const std::string& bytes) {
  if (std::memchr(bytes.data(), corvalin::stop_byte, bytes.size()) != nullptr) {
    state.SkipWithError("the baseline's byte occurs in the input");
    return;
  }
  for (auto _ : state) {
    // Keeps the compiler from hoisting the unchanged search out of the loop.
    benchmark::DoNotOptimize(bytes.data());
    const void* hit = std::memchr(bytes.data(), corvalin::stop_byte, bytes.size());
    benchmark::DoNotOptimize(hit);
  }
  count_bytes(state, bytes.size());
}

// A stream file of `size` bytes in the page cache whose settings text has no
// stop byte, so that readf reads all it ever reads: 64 KiB of a large file.
class StreamFile {
 public:
  explicit StreamFile(std::size_t size) {
    char name[] = "/tmp/corvalin-bench-XXXXXX";
    const int fd = ::mkstemp(name);
    if (fd < 0) throw std::runtime_error("cannot create a temporary file");
    path_ = name;
    std::string bytes(corvalin::settings_offset, 'h');
    bytes += settings_text(size - bytes.size());
    const bool written =
        ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ::close(fd);
    if (!written) throw std::runtime_error("cannot write " + path_);
  }
  ~StreamFile() { std::remove(path_.c_str()); }
  StreamFile(const StreamFile&) = delete;
  StreamFile& operator=(const StreamFile&) = delete;
  [[nodiscard]] const std::string& path() const { return path_; }

 private:
  std::string path_;
};

const std::string& stream_file(std::size_t size) {
  // Static, so that the files go when the program ends.
  static std::map<std::size_t, std::unique_ptr<StreamFile>> files;
  std::unique_ptr<StreamFile>& file = files[size];
  if (!file) file = std::make_unique<StreamFile>(size);
  return file->path();
}

template <typename Run>
void add(const std::string& name, Run run) {
  // CPU time: the machine is shared, and waiting for a core is not the code's cost.
  benchmark::RegisterBenchmark(name.c_str(), run)->Unit(benchmark::kMicrosecond);
}

void register_all() {
  for (std::size_t size : sizes) {
    const std::string at = size_suffix(size);
    for (const Input& input : pasted_inputs) {
      const std::string shape = std::string("/") + input.name + at;
      add("memchr" + shape,
          [&input, size](benchmark::State& state) { memchr_pass(state, text_of(input, size)); });
      add("re_parse2" + shape, [&input, size](benchmark::State& state) {
        const std::string& pasted = text_of(input, size);
        for (auto _ : state) benchmark::DoNotOptimize(corvalin::re_parse2(pasted));
        count_bytes(state, pasted.size());
      });
      add("paste" + shape, [&input, size](benchmark::State& state) {
        const std::string& pasted = text_of(input, size);
        for (auto _ : state) {
          benchmark::DoNotOptimize(corvalin::parse(corvalin::re_parse2(pasted)));
        }
        count_bytes(state, pasted.size());
      });
    }
    const std::string on_settings = "/settings" + at;
    // What any function pays that returns a new text as long as its input: the
    // allocation and the first write of every page.
    add("new_text" + on_settings, [size](benchmark::State& state) {
      for (auto _ : state) {
        std::string text(size, 'x');
        benchmark::DoNotOptimize(text.data());
      }
      count_bytes(state, size);
    });
    add("parse" + on_settings, [size](benchmark::State& state) {
      const std::string& text = text_of(settings, size);
      for (auto _ : state) benchmark::DoNotOptimize(corvalin::parse(text));
      count_bytes(state, text.size());
    });
    using Export = std::string (*)(std::span<const std::string_view>);
    for (const auto& [name, run] :
         {std::pair<const char*, Export>{"items_as_text", corvalin::items_as_text},
          {"items_as_excel", corvalin::items_as_excel},
          {"items_as_param", corvalin::items_as_param}}) {
      // A copy of the binding: clang 14 captures no structured binding.
      add(name + on_settings, [to_text = run, size](benchmark::State& state) {
        const std::vector<std::string_view>& entries = entries_of(size);
        for (auto _ : state) benchmark::DoNotOptimize(to_text(entries));
        count_bytes(state, text_of(settings, size).size());
      });
    }
    // The window explains every load it shows: the preset match over the entries.
    add("explain" + on_settings, [size](benchmark::State& state) {
      const std::vector<std::string_view>& entries = entries_of(size);
      const std::string& text = text_of(settings, size);
      for (auto _ : state) benchmark::DoNotOptimize(corvalin::explain(text, entries));
      count_bytes(state, text.size());
    });
    // readf reads the same bytes from every file of 64 KiB or more; its time per
    // call against the file size shows that it never reads the rest.
    const std::string on_file = "/file" + at;
    add("readf" + on_file, [size](benchmark::State& state) {
      const std::string& path = stream_file(size);
      std::size_t read = 0;
      for (auto _ : state) {
        const std::string text = corvalin::readf(path);
        read = text.size();
        benchmark::DoNotOptimize(text.data());
      }
      count_bytes(state, read);
    });
    add("memchr" + on_file, [size](benchmark::State& state) {
      memchr_pass(state, corvalin::readf(stream_file(size)));
    });
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  register_all();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
