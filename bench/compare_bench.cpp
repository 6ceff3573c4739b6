// Comparing two settings lists of 200 entries each, in process: the whole
// road of the window's compare and of corvalin-cli --diff after the reads.
// A copy of the 400 entries' bytes runs beside it as the baseline.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/compare.hpp"
#include "core/compare_exports.hpp"

namespace {

// x265-like entries: values, switches and their no- forms; b changes every
// seventh value, turns every eleventh switch round and stands in another order.
struct Lists {
  std::vector<std::string> a_text, b_text;
  std::vector<std::string_view> a, b;
};

const Lists& lists() {
  static const Lists made = [] {
    Lists l;
    for (int i = 0; i < 200; ++i) {
      const std::string key = "param-" + std::to_string(i * 7919 % 1000);
      const bool is_switch = i % 4 == 0;
      l.a_text.push_back(is_switch ? key + " " : key + "=" + std::to_string(i) + " ");
      if (is_switch) {
        l.b_text.push_back(i % 11 == 0 ? "no-" + key + " " : key + " ");
      } else {
        l.b_text.push_back(key + "=" + std::to_string(i % 7 == 0 ? i + 1 : i) + " ");
      }
    }
    for (std::size_t i = 0; i + 1 < l.b_text.size(); i += 5)
      std::swap(l.b_text[i], l.b_text[i + 1]);
    l.a.assign(l.a_text.begin(), l.a_text.end());
    l.b.assign(l.b_text.begin(), l.b_text.end());
    return l;
  }();
  return made;
}

void copy_baseline(benchmark::State& state) {
  const Lists& l = lists();
  for (auto _ : state) {
    std::string all;
    for (std::string_view e : l.a) all += e;
    for (std::string_view e : l.b) all += e;
    benchmark::DoNotOptimize(all);
  }
}
BENCHMARK(copy_baseline);

void compare_entries_200(benchmark::State& state) {
  const Lists& l = lists();
  for (auto _ : state) {
    auto rows = corvalin::compare_entries(l.a, l.b);
    benchmark::DoNotOptimize(rows);
  }
}
BENCHMARK(compare_entries_200);

void compare_and_excel_200(benchmark::State& state) {
  const Lists& l = lists();
  for (auto _ : state) {
    const auto rows = corvalin::compare_entries(l.a, l.b);
    auto text = corvalin::compare_as_excel(rows, "a.mkv", "b.mkv", corvalin::RowsShown::all,
                                           corvalin::CellBytes::exact);
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(compare_and_excel_200);

}  // namespace

BENCHMARK_MAIN();
