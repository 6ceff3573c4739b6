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
          for (const SheetFailure& failure : batch.failures) failures.push_back(failure);
          finished = batch.finished;
          EXPECT_FALSE(batch.stopped);
        });
    EXPECT_TRUE(finished);
    EXPECT_GE(batches, 6u);
    EXPECT_EQ(summary.rows(), 40u);
    EXPECT_EQ(summary.repeated(), links);
    EXPECT_EQ(summary.skipped(), 1u);
    EXPECT_EQ(summary.failed(), 1u);
    ASSERT_EQ(paths.size(), 40u);
    EXPECT_EQ(paths.front(), tree.path("a/0000.264"));
    EXPECT_EQ(paths.back(), tree.path("a/0039.264"));
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].path, tree.path("missing.264"));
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
