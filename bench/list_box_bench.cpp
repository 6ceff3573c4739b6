// Filling the right pane as a load does: cleared, redraw suspended, 100,000
// entries added one by one, redraw resumed, the first entry selected, and the
// shown list laid out and painted.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/entry_order.hpp"
#include "platform/list_box.hpp"
#include "platform/qt/control_impl.hpp"

namespace {

std::vector<std::string> entries(std::size_t count) {
  std::vector<std::string> all;
  all.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    all.push_back((i % 3 ? "Param" : "param") + std::to_string(i * 7919 % count) + "=" +
                  std::to_string(i) + " ");
  }
  std::shuffle(all.begin(), all.end(), std::mt19937(42));
  return all;
}

void fill(benchmark::State& state, bool sorted) {
  const std::vector<std::string> items = entries(static_cast<std::size_t>(state.range(0)));
  platform::TListBox list(nullptr, nullptr);
  list.SetSortOrder(corvalin::entry_less);
  list.SetSorted(sorted);
  QWidget& view = *list.impl().widget;
  view.resize(131, 266);
  view.show();
  for (auto _ : state) {
    list.Clear();
    list.SetRedraw(false);
    for (const auto& item : items) list.Add(item);
    list.SetRedraw(true);
    list.SetItemIndex(0);
    QApplication::processEvents();
    benchmark::DoNotOptimize(list.Count());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void ListBoxFillAppended(benchmark::State& state) {
  fill(state, false);
}
void ListBoxFillSorted(benchmark::State& state) {
  fill(state, true);
}

// Entries added one at a time with the list read after each: no batching
// helps, every entry goes to its place at once.
void ListBoxAddSortedOneByOne(benchmark::State& state) {
  const std::vector<std::string> items = entries(static_cast<std::size_t>(state.range(0)));
  platform::TListBox list(nullptr, nullptr);
  list.SetSortOrder(corvalin::entry_less);
  list.SetSorted(true);
  for (auto _ : state) {
    list.Clear();
    for (const auto& item : items) {
      list.Add(item);
      benchmark::DoNotOptimize(list.Item(0));
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(ListBoxFillAppended)->Arg(100)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(ListBoxFillSorted)->Arg(100)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(ListBoxAddSortedOneByOne)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication toolkit(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
