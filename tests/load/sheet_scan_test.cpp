#include "load/sheet_scan.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/load/scratch_tree.hpp"

namespace corvalin::load {
namespace {

// The counts both front ends show: rows, files left out, failures, and a
// file reached twice counted once as repeated.
TEST(SheetScan, CountsEveryFileOnceAndHandsRowsOnInWalkOrder) {
  const corvalin_test::ScratchTree tree("x264-medium.264", 40);
#ifdef _WIN32
  // Wine gives the two names of a hard link no common identity.
  constexpr std::size_t links = 0;
#else
  std::filesystem::create_hard_link(tree.path("a/0000.264"), tree.path("a/link.264"));
  constexpr std::size_t links = 1;
#endif
  std::ofstream(tree.path("a/notes.txt")) << "not media";
  for (const unsigned jobs : {1u, 8u}) {
    SCOPED_TRACE(jobs);
    SheetScanOptions options;
    options.read.jobs = jobs;
    options.batch_rows = 7;
    std::vector<std::string> paths;
    std::vector<SheetFailure> failures;
    std::size_t batches = 0;
    bool finished = false;
    const SheetSummary summary =
        scan_sheet({tree.root(), tree.path("missing.264")}, options, [&](SheetBatch& batch) {
          ++batches;
          EXPECT_FALSE(finished);
          EXPECT_LE(batch.rows.size(), 7u);
          for (const auto& row : batch.rows) paths.push_back(row[sheet_column::path]);
          for (const SheetFailure& failure : batch.failures) {
            failures.push_back(failure);
            ASSERT_LT(failure.row, batch.rows.size());
            EXPECT_EQ(batch.rows[failure.row][sheet_column::encoder], "failed");
          }
          finished = batch.finished;
          EXPECT_FALSE(batch.stopped);
        });
    EXPECT_TRUE(finished);
    EXPECT_GE(batches, 6u);
    EXPECT_EQ(summary.rows(), 40u);
    EXPECT_EQ(summary.repeated(), links);
    EXPECT_EQ(summary.skipped(), 1u);
    EXPECT_EQ(summary.failed(), 1u);
    // The files read, then the failed one's row.
    ASSERT_EQ(paths.size(), 41u);
    EXPECT_EQ(paths.front(), tree.path("a/0000.264"));
    EXPECT_EQ(paths[39], tree.path("a/0039.264"));
    EXPECT_EQ(paths.back(), tree.path("missing.264"));
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].path, tree.path("missing.264"));
  }
}

// A failure's row stands where the file stands in the walk, whichever batch
// it falls in and however many threads read: the front ends show the rows as
// they come.
TEST(SheetScan, AFailedFileHasItsRowInWalkOrder) {
  const corvalin_test::ScratchTree tree("x264-medium.264", 3);
  std::vector<std::string> expected = {tree.path("missing-first.264"), tree.path("a/0000.264"),
                                       tree.path("a/0001.264")};
#ifndef _WIN32
  // A link to nothing is found by the walk and fails to read, root or not.
  std::filesystem::create_symlink("nowhere.264", tree.path("a/0001gone.264"));
  expected.push_back(tree.path("a/0001gone.264"));
#endif
  expected.push_back(tree.path("a/0002.264"));
  expected.push_back(tree.path("missing.264"));
  const std::vector<std::string> keys = {"me", "ref"};
  for (const unsigned jobs : {1u, 8u}) {
    SCOPED_TRACE(jobs);
    SheetScanOptions options;
    options.read.jobs = jobs;
    options.keys = keys;
    options.batch_rows = 2;
    std::vector<std::vector<std::string>> rows;
    std::size_t failures = 0;
    const SheetSummary summary =
        scan_sheet({tree.path("missing-first.264"), tree.root(), tree.path("missing.264")}, options,
                   [&](SheetBatch& batch) {
                     for (const SheetFailure& failure : batch.failures) {
                       ++failures;
                       EXPECT_FALSE(failure.message.empty()) << failure.path;
                       ASSERT_LT(failure.row, batch.rows.size());
                       EXPECT_EQ(batch.rows[failure.row],
                                 sheet_failed_row(failure.path, failure.message, keys));
                     }
                     for (auto& row : batch.rows) rows.push_back(std::move(row));
                   });
    std::vector<std::string> paths;
    for (const auto& row : rows) {
      EXPECT_EQ(row.size(), sheet_column::fixed_count + keys.size());
      paths.push_back(row[sheet_column::path]);
    }
    EXPECT_EQ(paths, expected);
    EXPECT_EQ(failures, expected.size() - 3);
    // The summary counts files read; the failures apart, as before.
    EXPECT_EQ(summary.rows(), 3u);
    EXPECT_EQ(summary.failed(), failures);
    EXPECT_EQ(rows.front()[sheet_column::encoder], "failed");
    EXPECT_EQ(rows[1][sheet_column::encoder], "x264");
  }
}

TEST(SheetScan, AStopFlagEndsTheScanWithAStoppedLastBatch) {
  const corvalin_test::ScratchTree tree("x264-medium.264", 200);
  std::atomic<bool> stop{false};
  SheetScanOptions options;
  options.read.jobs = 4;
  options.read.load.stop = &stop;
  options.batch_rows = 5;
  bool stopped = false;
  const SheetSummary summary = scan_sheet({tree.root()}, options, [&](SheetBatch& batch) {
    stop = true;
    stopped = batch.stopped;
  });
  EXPECT_TRUE(stopped);
  EXPECT_LT(summary.rows(), 200u);
}

}  // namespace
}  // namespace corvalin::load
