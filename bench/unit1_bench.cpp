// The main window with a pasted settings text of 100,000 parameters: the paste
// load (both panes filled, first entry highlighted) and "Sort List" on it; and
// pastes of 1, 16 and 64 MiB, each with the process's peak memory during it.
// Runs the real widgets on Qt's offscreen platform.
#include <benchmark/benchmark.h>
#include <QApplication>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/bench_inputs.hpp"
#include "platform/application.hpp"
#include "platform/clipboard.hpp"
#include "platform/sound.hpp"
#include "ui/Unit1.hpp"

namespace {

constexpr int parameter_count = 100'000;

// The panes draw when control is back in the event loop, and a large paste
// loads off the window's thread until then; the figures include both.
void settle(const TForm1* form = Form1) {
  QApplication::processEvents();
  while (form && form->Loading()) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

TForm1& loaded_form() {
  if (Form1 == nullptr) {
    Form1 = new TForm1();
    Form1->Show();
    platform::Clipboard().SetAsText(corvalin::bench::unsorted_parameters(parameter_count));
  }
  return *Form1;
}

void PasteLoad(benchmark::State& state) {
  TForm1& form = loaded_form();
  for (auto _ : state) {
    form.Paste1->Click();
    settle();
  }
  state.counters["entries"] = form.lb1->Count();
}
BENCHMARK(PasteLoad)->Unit(benchmark::kMillisecond);

// Turning sorting on rebuilds the list sorted and loads the paste again;
// turning it off is timed apart.
void SortListOn(benchmark::State& state) {
  TForm1& form = loaded_form();
  for (auto _ : state) {
    form.SortList1->Click();
    settle();
    state.PauseTiming();
    form.SortList1->Click();
    settle();
    state.ResumeTiming();
  }
  state.counters["entries"] = form.lb1->Count();
}
BENCHMARK(SortListOn)->Unit(benchmark::kMillisecond);

void SortListOff(benchmark::State& state) {
  TForm1& form = loaded_form();
  for (auto _ : state) {
    state.PauseTiming();
    form.SortList1->Click();
    settle();
    state.ResumeTiming();
    form.SortList1->Click();
    settle();
  }
}
BENCHMARK(SortListOff)->Unit(benchmark::kMillisecond);

// The peak resident memory since the last reset_peak_memory, in MiB (Linux).
void reset_peak_memory() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

double peak_memory_mib() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

// A settings text of the given size pasted into a fresh window: the time until
// the panes are filled and drawn, then the time the window takes to answer
// the next event (a click on the list's second entry), and the time its
// destruction takes at the end.
void LargePaste(benchmark::State& state) {
  const std::size_t size = static_cast<std::size_t>(state.range(0)) << 20;
  delete Form1;
  Form1 = nullptr;
  settle(nullptr);
  for (auto _ : state) {
    state.PauseTiming();
    auto* form = new TForm1();
    form->Show();
    settle(form);
    platform::Clipboard().SetAsText(corvalin::bench::settings_text(size));
    reset_peak_memory();
    state.ResumeTiming();
    form->Paste1->Click();
    settle(form);
    state.PauseTiming();
    const auto clicked = std::chrono::steady_clock::now();
    form->lb1->SetItemIndex(1);
    form->lb1Click(form->lb1);
    settle(form);
    state.counters["answer_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - clicked)
            .count();
    state.counters["peak_MiB"] = peak_memory_mib();
    state.counters["entries"] = form->lb1->Count();
    // Closing the window: what the program does between its window going
    // and its end.
    const auto closed = std::chrono::steady_clock::now();
    delete form;
    settle(nullptr);
    state.counters["close_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - closed)
            .count();
    state.ResumeTiming();
  }
}
BENCHMARK(LargePaste)->Arg(1)->Arg(16)->Arg(64)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // No display and no sound: the figures are those of the widgets themselves.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);  // NOLINT(concurrency-mt-unsafe): no thread yet
  platform::SetMessageBeepHook([](platform::UINT) {});
  QApplication toolkit(argc, argv);
  platform::Application().Initialize(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  delete Form1;  // while the toolkit still stands
  return 0;
}
