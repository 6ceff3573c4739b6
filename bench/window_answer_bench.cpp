// How long the main window leaves its messages unanswered while it takes a
// large paste, on whichever backend it is built for (Qt on the offscreen
// platform, Win32 under Wine). A probe thread hands the window's thread a
// message every 10 ms; the longest wait of one until it is handled is the
// longest stretch the window did not answer. Pastes of 1, 16 and 64 MiB of
// "a=1 " and of 100,000 parameters (Sort List off and on), then "Sort List"
// toggled on and off with 100,000 entries: each prints the time until the
// load is done, the longest unanswered stretch, and the peak memory (resident
// set) during it beside that before it.
//
// Usage: window_answer_bench [CASE...]; cases: 1 16 64 (MiB of "a=1 "),
// 100k, 100k-sorted, toggle, close (the window closed during a sorted 64 MiB
// paste). Without arguments all of them, in one process;
// scripts and CI run one case per process, so each peak is its own.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_inputs.hpp"
#include "platform/application.hpp"
#include "platform/clipboard.hpp"
#include "platform/main_thread.hpp"
#include "platform/sound.hpp"
#include "ui/Unit1.hpp"

#ifdef CORVALIN_BENCH_QT
#include <QApplication>
#include <QThread>
#else
#include "tests/win32/message_pump.hpp"

#include <psapi.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

// Runs the window's messages for about `ms` milliseconds, as its loop would.
void run_messages(int ms) {
#ifdef CORVALIN_BENCH_QT
  QApplication::processEvents(QEventLoop::AllEvents, ms);
  QThread::msleep(1);
#else
  ::MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(ms), QS_ALLINPUT);
  corvalin_test::pump_messages();
#endif
}

// The probe: every 10 ms a message to the window's thread carrying its time of
// sending; the window's thread notes how long each waited.
class Probe {
 public:
  Probe() {
    thread_ = std::thread([this] {
      std::unique_lock lock(mutex_);
      while (!stop_) {
        const Clock::time_point sent = Clock::now();
        platform::PostToMainThread([this, sent] {
          const double waited = Milliseconds(Clock::now() - sent).count();
          longest_ = std::max(longest_.load(), waited);
          ++answered_;
        });
        wake_.wait_for(lock, std::chrono::milliseconds(10), [this] { return stop_; });
      }
    });
  }
  ~Probe() { stop(); }
  void stop() {
    {
      const std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }
  [[nodiscard]] double longest_ms() const { return longest_; }
  [[nodiscard]] long answered() const { return answered_; }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::atomic<double> longest_{0};
  std::atomic<long> answered_{0};
  std::thread thread_;
};

// Resident memory in MiB: now, and the peak since the last reset. Linux
// reads the process's status; Windows (and Wine) has no reset of its peak,
// which is why one case runs per process there.
#ifdef CORVALIN_BENCH_QT
double status_mib(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0) return std::stod(line.substr(std::strlen(field))) / 1024.0;
  }
  return 0;
}
double resident_mib() {
  return status_mib("VmRSS:");
}
double peak_mib() {
  return status_mib("VmHWM:");
}
void reset_peak() {
  std::ofstream("/proc/self/clear_refs") << "5";
}
#else
PROCESS_MEMORY_COUNTERS memory_counters() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  ::K32GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
  return counters;
}
double resident_mib() {
  return static_cast<double>(memory_counters().WorkingSetSize) / 1048576.0;
}
double peak_mib() {
  return static_cast<double>(memory_counters().PeakWorkingSetSize) / 1048576.0;
}
void reset_peak() {}
#endif

// Whether the last command's load has finished: what the window shows then
// stays.
bool load_done() {
  return !Form1->Loading();
}

std::string repeated(const std::string& unit, std::size_t size) {
  std::string text;
  text.reserve(size);
  while (text.size() + unit.size() <= size) text += unit;
  return text;
}

// Runs the command inside the window's loop with the probe on, until its load
// is done and the window has drawn what it shows; prints one line.
void measure(const char* name, double input_mib, const std::function<void()>& command) {
  run_messages(50);
  const double before = resident_mib();
  reset_peak();
  Probe probe;
  bool started = false;
  Clock::time_point start;
  platform::PostToMainThread([&] {
    start = Clock::now();
    command();
    started = true;
  });
  while (!started || !load_done()) run_messages(5);
  const double took = Milliseconds(Clock::now() - start).count();
  // What was posted while the load finished is answered too.
  for (int i = 0; i < 5; ++i) run_messages(10);
  probe.stop();
  const double peak = peak_mib();
  std::printf(
      "%-28s %9.0f ms  longest unanswered %7.0f ms  peak %7.1f MiB (before %6.1f, extra/input "
      "%s)  %d entries\n",
      name, took, probe.longest_ms(), peak, before,
      input_mib > 0 ? std::to_string((peak - before) / input_mib).substr(0, 4).c_str() : "-",
      Form1->lb1->Count());
  std::fflush(stdout);
}

void paste_case(const char* name, const std::string& text, bool sorted) {
  Form1 = new TForm1();
  Form1->Show();
  run_messages(50);
  if (sorted) {
    platform::Clipboard().SetAsText("");
    Form1->SortList1->Click();
    while (!load_done()) run_messages(5);
  }
  platform::Clipboard().SetAsText(text);
  measure(name, static_cast<double>(text.size()) / 1048576.0, [] { Form1->Paste1->Click(); });
  delete Form1;
  Form1 = nullptr;
  run_messages(20);
}

void toggle_case() {
  Form1 = new TForm1();
  Form1->Show();
  platform::Clipboard().SetAsText(corvalin::bench::unsorted_parameters(100'000));
  Form1->Paste1->Click();
  while (!load_done()) run_messages(5);
  measure("Sort List on, 100,000", 0, [] { Form1->SortList1->Click(); });
  measure("Sort List off, 100,000", 0, [] { Form1->SortList1->Click(); });
  delete Form1;
  Form1 = nullptr;
  run_messages(20);
}

// The window closed while it lists a sorted 64 MiB paste, and while it reads
// one: the time its destruction takes, which waits for the worker's current
// step only.
void close_case() {
  // Beside it, the same window closed with nothing under way.
  Form1 = new TForm1();
  Form1->Show();
  run_messages(50);
  const Clock::time_point idle = Clock::now();
  delete Form1;
  std::printf("%-28s %9.0f ms to close\n", "close an idle window",
              Milliseconds(Clock::now() - idle).count());
  Form1 = new TForm1();
  Form1->Show();
  platform::Clipboard().SetAsText("");
  Form1->SortList1->Click();
  while (!load_done()) run_messages(5);
  const std::string text = repeated("a=1 ", std::size_t{64} << 20);
  platform::Clipboard().SetAsText(text);
  Form1->Paste1->Click();
  while (Form1->StatusBar1->SimpleText().find("listing") == std::string::npos) run_messages(5);
  run_messages(200);
  const Clock::time_point start = Clock::now();
  delete Form1;
  Form1 = nullptr;
  std::printf("%-28s %9.0f ms to close\n", "close while listing 64 MiB",
              Milliseconds(Clock::now() - start).count());
  // And closed as soon as the paste is under way, while the worker makes the
  // clipboard's text bytes and parses them.
  Form1 = new TForm1();
  Form1->Show();
  run_messages(50);
  Form1->Paste1->Click();
  run_messages(20);
  const Clock::time_point reading = Clock::now();
  delete Form1;
  Form1 = nullptr;
  std::printf("%-28s %9.0f ms to close\n", "close while reading 64 MiB",
              Milliseconds(Clock::now() - reading).count());
  std::fflush(stdout);
  run_messages(20);
}

void run_case(const std::string& name) {
  if (name == "1" || name == "16" || name == "64") {
    const std::size_t mib = std::stoul(name);
    paste_case(("paste " + name + " MiB of \"a=1 \"").c_str(), repeated("a=1 ", mib << 20), false);
  } else if (name == "100k") {
    paste_case("paste 100,000 parameters", corvalin::bench::unsorted_parameters(100'000), false);
  } else if (name == "100k-sorted") {
    paste_case("paste 100,000, Sort List on", corvalin::bench::unsorted_parameters(100'000), true);
  } else if (name == "toggle") {
    toggle_case();
  } else if (name == "close") {
    close_case();
  } else {
    std::fprintf(stderr, "window_answer_bench: unknown case %s\n", name.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
#ifdef CORVALIN_BENCH_QT
  QApplication toolkit(argc, argv);
#endif
  platform::SetMessageBeepHook([](platform::UINT) {});
  platform::Application().Initialize(argc, argv);
  std::vector<std::string> cases(argv + 1, argv + argc);
  if (cases.empty()) cases = {"1", "16", "64", "100k", "100k-sorted", "toggle", "close"};
  for (const std::string& name : cases) run_case(name);
  return 0;
}
