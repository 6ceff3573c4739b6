/*
 * Draws a one-line progress report on standard error while a second thread counts the files still
 * to come. The caller's tick raises the done count and, when enough time has passed, calls draw,
 * which shows only a rate until the counter thread publishes its total, and the time left from
 * then on. The two threads share just the atomics found_ and counted_; the other fields belong to
 * the calling thread.
 */
#include "cli/progress_line.hpp"

#include <unistd.h>
#ifdef _WIN32
#include <windows.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace corvalin::cli {
namespace {

using std::chrono::steady_clock;
constexpr auto quiet_start = std::chrono::seconds(1);
constexpr auto redraw_every = std::chrono::milliseconds(100);

void write_stderr(std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(2, text.data(), text.size());
    if (written <= 0) return;  // a progress line is not worth failing for
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

// A root that is no directory, even one that does not exist, counts as one file.
std::size_t count_files(const std::vector<std::string>& roots, bool walk_folders,
                        const std::stop_token& stop) {
  namespace fs = std::filesystem;
  std::size_t count = 0;
  for (const std::string& root : roots) {
    std::error_code error;
    if (!walk_folders || !fs::is_directory(fs::path(root), error)) {
      ++count;
      continue;
    }
    fs::recursive_directory_iterator walk(fs::path(root),
                                          fs::directory_options::skip_permission_denied, error);
    // increment resets error, so an entry whose type can't be read is counted and the walk goes
    // on; a failed step ends this root only.
    for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
      if (stop.stop_requested()) return count;
      if (!walk->is_directory(error)) ++count;
    }
  }
  return count;
}

}  // namespace

ProgressLine::ProgressLine(std::vector<std::string> roots, bool walk_folders)
    : start_(steady_clock::now()), last_draw_(start_) {
  counter_ =
      std::jthread([this, roots = std::move(roots), walk_folders](const std::stop_token& stop) {
        // The total is stored before the flag, so draw never sees counted_ set with found_ still 0
        // from the start.
        found_ = count_files(roots, walk_folders, stop);
        counted_ = true;
      });
}

ProgressLine::~ProgressLine() {
  // Asked before counter_'s own destructor joins the thread, which then leaves a folder walk at
  // its next entry.
  counter_.request_stop();
  clear();
}

bool ProgressLine::wanted() {
#ifdef _WIN32
  // A console only: the runtime's isatty says so of NUL too.
  DWORD mode = 0;
  return ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
#else
  return ::isatty(2) == 1;
#endif
}

void ProgressLine::tick(bool done) {
  if (done) ++done_;
  const auto now = steady_clock::now();
  // Past this test at least a second has gone by, so draw never divides by zero.
  if (now - start_ < quiet_start || now - last_draw_ < redraw_every) return;
  draw(now);
}

void ProgressLine::draw(steady_clock::time_point now) {
  last_draw_ = now;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  const double rate = static_cast<double>(done_) / seconds;
  // Appended piece by piece: GCC 12 warns wrongly (-Wrestrict) about
  // "\r" + std::to_string(...).
  std::string line = "\r";
  line += std::to_string(done_);
  if (counted_) {
    line += " of ";
    // Files done can outnumber those counted; the larger value keeps the unsigned found - done_
    // from wrapping.
    const std::size_t found = std::max(found_.load(), done_);
    line += std::to_string(found) + " files";
    if (rate > 0) {
      // With 1000 of 8500 files done in 10 s, the rate is 100 and 75 s remain, shown as 1:15.
      const long long left = std::llround(static_cast<double>(found - done_) / rate);
      char rest[64];
      std::snprintf(rest, sizeof rest, ", %.0f files/s, %lld:%02lld left", rate, left / 60,
                    left % 60);
      line += rest;
    }
  } else {
    char rest[64];
    std::snprintf(rest, sizeof rest, " files, %.0f files/s, counting the rest", rate);
    line += rest;
  }
#ifdef _WIN32
  // Consoles before Windows 10, and Wine's, show escapes as they are: the
  // rest of a longer line before is covered with spaces.
  const std::size_t length = line.size() - 1;
  if (length < shown_length_) line.append(shown_length_ - length, ' ');
  shown_length_ = length;
#else
  line += "\x1b[K";
#endif
  write_stderr(line);
  shown_ = true;
}

void ProgressLine::clear() {
  if (!shown_) return;
#ifdef _WIN32
  write_stderr("\r" + std::string(shown_length_, ' ') + "\r");
#else
  write_stderr("\r\x1b[K");
#endif
  shown_ = false;
}

}  // namespace corvalin::cli
