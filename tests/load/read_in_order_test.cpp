#include "load/read_in_order.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/load/scratch_tree.hpp"

namespace corvalin::load {
namespace {

// Every thread count hands the files back in walk order, each read, with
// what `prepare` made of it on the thread that read it.
TEST(ReadInOrder, HandsEveryFileBackInWalkOrderWhateverTheThreads) {
  const corvalin_test::ScratchTree tree("x264-medium.264", 300);
  for (const unsigned jobs : {1u, 2u, 8u, 64u}) {
    SCOPED_TRACE(jobs);
    ReadOptions options;
    options.jobs = jobs;
    FolderWalk walk({tree.root()});
    std::vector<std::string> paths;
    const bool whole = read_in_order(
        walk, options,
        [jobs](ReadJob& job, std::size_t worker) {
          EXPECT_LE(worker, jobs);
          job.row = {job.item.path};
        },
        [&paths](ReadJob& job) {
          ASSERT_TRUE(job.settings) << job.error;
          EXPECT_EQ(job.row, std::vector<std::string>{job.item.path});
          paths.push_back(job.item.path);
        });
    EXPECT_TRUE(whole);
    ASSERT_EQ(paths.size(), 300u);
    for (int i = 0; i < 300; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "a/%04d.264", i);
      EXPECT_EQ(paths[static_cast<std::size_t>(i)], tree.path(name));
    }
  }
}

TEST(ReadInOrder, AStopFlagEndsTheRunAndItSaysSo) {
  const corvalin_test::ScratchTree tree("x264-medium.264", 300);
  for (const unsigned jobs : {1u, 8u}) {
    SCOPED_TRACE(jobs);
    std::atomic<bool> stop{false};
    ReadOptions options;
    options.jobs = jobs;
    options.load.stop = &stop;
    FolderWalk walk({tree.root()});
    std::size_t consumed = 0;
    const bool whole = read_in_order(walk, options, nullptr, [&](ReadJob&) {
      if (++consumed == 10) stop = true;
    });
    EXPECT_FALSE(whole);
    // What was read when the flag was set may still come; nothing after the run.
    EXPECT_GE(consumed, 10u);
    EXPECT_LT(consumed, 300u);
  }
}

// A folder listed by the walk and taken away before its files are read: the
// files that remain of the listing say what happened, whatever the threads.
TEST(ReadInOrder, AFolderGoneAfterItsListingIsSaidToHaveVanished) {
  for (const unsigned jobs : {1u, 8u}) {
    SCOPED_TRACE(jobs);
    const corvalin_test::ScratchTree tree("x264-medium.264", 5);
    FolderWalk walk({tree.root()});
    const std::optional<WalkItem> first = walk.next();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->path, tree.path("a/0000.264"));
    std::filesystem::remove_all(tree.path("a"));
    ReadOptions options;
    options.jobs = jobs;
    std::vector<std::string> errors;
    EXPECT_TRUE(read_in_order(walk, options, nullptr, [&errors](ReadJob& job) {
      EXPECT_FALSE(job.settings);
      errors.push_back(job.error);
    }));
    EXPECT_EQ(errors, std::vector<std::string>(4, "folder vanished while read"));
  }
}

// A file named by the user keeps the reader's own words.
TEST(ReadInOrder, ANamedFileInAMissingFolderIsAnInvalidName) {
  const corvalin_test::ScratchTree tree("x264-medium.264", 1);
  FolderWalk walk({tree.path("gone/clip.264")});
  std::vector<std::string> errors;
  EXPECT_TRUE(read_in_order(walk, ReadOptions{}, nullptr,
                            [&errors](ReadJob& job) { errors.push_back(job.error); }));
  EXPECT_EQ(errors, std::vector<std::string>{"Invalid filename"});
}

}  // namespace
}  // namespace corvalin::load
