// The sheet window's longest unanswered stretch while it scans a folder: a
// probe thread hands the window's thread a call every 10 ms, as input would
// arrive, and the time each call waited for its turn is recorded. Written
// against the platform alone, so the same program measures the Qt window and
// the Win32 one (under Wine). Prints figures; asserts nothing.
//   sheet_window_bench FOLDER [sorted]
// With `sorted`, the sheet is sorted by path, last first, from the start, so
// that every batch of rows is sorted in at the top. After the scan, a click
// on a heading sorts all the rows: its time is printed too.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/application.hpp"
#include "platform/main_thread.hpp"
#include "ui/SheetForm.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double milliseconds(Clock::duration span) {
  return std::chrono::duration<double, std::milli>(span).count();
}

}  // namespace

int main(int argc, char** argv) {
  platform::Application().Initialize(argc, argv);
  const std::vector<std::string> arguments = platform::Application().Arguments();
  if (arguments.empty()) {
    std::fprintf(stderr, "usage: sheet_window_bench FOLDER [sorted]\n");
    return 2;
  }
  auto* sheet = new TSheetForm();  // the first form: the one Run shows

  // Touched on the window's thread only.
  Clock::time_point started;
  Clock::duration longest{};
  Clock::duration scan{};
  Clock::duration resort{};
  int answered = 0;
  int rows = 0;
  bool finished = false;

  std::atomic<bool> stop{false};
  std::thread probe([&] {
    while (!stop.load()) {
      const Clock::time_point posted = Clock::now();
      platform::PostToMainThread([&, posted] {
        const Clock::time_point now = Clock::now();
        longest = std::max(longest, now - posted);
        ++answered;
        if (!finished && started != Clock::time_point{} && !sheet->Scanning()) {
          finished = true;
          scan = now - started;
          rows = sheet->lv1->RowCount();
          const Clock::time_point sort_start = Clock::now();
          sheet->lv1ColumnClick(sheet, 1);
          resort = Clock::now() - sort_start;
          sheet->Close();
        }
      });
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  });
  platform::PostToMainThread([&] {
    started = Clock::now();
    if (arguments.size() > 1 && arguments[1] == "sorted") {
      sheet->lv1ColumnClick(sheet, 0);
      sheet->lv1ColumnClick(sheet, 0);
    }
    sheet->Scan({arguments.front()});
  });
  platform::Application().Run();
  stop.store(true);
  probe.join();
  std::printf(
      "sheet window: %d rows in %.2f s; longest unanswered stretch %.0f ms (%d probes); "
      "sorting them by a heading %.0f ms\n",
      rows, std::chrono::duration<double>(scan).count(), milliseconds(longest), answered,
      milliseconds(resort));
  return 0;
}
