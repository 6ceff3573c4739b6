// The list boxes' entry store without a control: where added entries go, that
// equal entries keep the order they came in, and which marks follow them.
#include "platform/common/entry_store.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// By the first byte only, so that entries can be equal and still tell apart.
bool first_byte(std::string_view a, std::string_view b) {
  // "b1" and "b2" are equal under this order while "b3" and "c1" are not. string_view compares
  // bytes as unsigned, so 0xFF sorts last, and substr also accepts an empty entry.
  return a.substr(0, 1) < b.substr(0, 1);
}

// Copies the entries into strings of their own, so that a later change to the store cannot alter
// what was read.
std::vector<std::string> entries(const platform::EntryStore& store) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < store.count(); ++i) out.emplace_back(store.entry(i));
  return out;
}

// Appending ignores the order and sort then sets it up, which place_of and merge rely on. Of "b1",
// "d1", "b2" it makes b1, b2, d1, the two equal ones staying as they were added.
platform::EntryStore sorted_store(std::vector<std::string> rows) {
  platform::EntryStore store;
  store.append(rows);
  store.sort(&first_byte);
  return store;
}

TEST(EntryStore, OneAddedEntryGoesBehindEveryEqualOne) {
  const struct {
    const char* name;
    std::string entry;
    std::vector<std::string> after;
  } cases[] = {
      {"before all", "a9", {"a9", "b1", "b2", "d1"}},
      {"behind two equal ones", "b3", {"b1", "b2", "b3", "d1"}},
      {"between", "c1", {"b1", "b2", "c1", "d1"}},
      {"behind the last, equal", "d2", {"b1", "b2", "d1", "d2"}},
      {"byte 0 and 0xFF", "\xff\0x"s, {"b1", "b2", "d1", "\xff\0x"s}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    platform::EntryStore store = sorted_store({"b1", "d1", "b2"});
    // insert puts the entry at the index it is given, so the order depends on place_of. For "b3"
    // that is 2, behind b1 and b2.
    store.insert(store.place_of(row.entry, &first_byte), row.entry);
    EXPECT_EQ(entries(store), row.after);
  }
}

// A batch merged in places each entry where adding it alone would, and the
// rows followed (top row, selection) land on the entries they were on.
TEST(EntryStore, MergeKeepsTheAddedOrderAndFollowsRows) {
  const struct {
    const char* name;
    std::vector<std::string> batch;
    std::vector<std::string> after;
    // Row indexes before the merge, with -1 for no row. In the first case a1 lands in front and b4
    // and b3 before d1, so rows 0, 1 and 2 become 1, 2 and 5.
    std::vector<int> follow;
    std::vector<int> followed;
  } cases[] = {
      {"equal entries behind those there, in the batch's order",
       {"b4", "a1", "b3"},
       {"a1", "b1", "b2", "b4", "b3", "d1"},
       {0, 1, 2},
       {1, 2, 5}},
      {"all behind", {"e2", "e1"}, {"b1", "b2", "d1", "e2", "e1"}, {2}, {2}},
      {"all in front", {"a2", "a1"}, {"a2", "a1", "b1", "b2", "d1"}, {0, 2}, {2, 4}},
      {"no row followed", {"c1"}, {"b1", "b2", "c1", "d1"}, {-1}, {-1}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    platform::EntryStore store = sorted_store({"b1", "d1", "b2"});
    // merge rewrites the rows in place, hence a copy of the constant table's list.
    std::vector<int> follow = row.follow;
    store.merge(row.batch, &first_byte, follow);
    EXPECT_EQ(entries(store), row.after);
    EXPECT_EQ(follow, row.followed);
  }
}

TEST(EntryStore, MarksMoveWithTheirEntriesUntilTheOrderIsRemade) {
  platform::EntryStore store = sorted_store({"b1", "d1"});
  // The result tells whether the mark changed, which is why setting it a second time gives false.
  EXPECT_TRUE(store.set_marked(1, true));
  EXPECT_FALSE(store.set_marked(1, true)) << "already marked";
  store.insert(store.place_of("c1", &first_byte), "c1");
  EXPECT_FALSE(store.marked(1));
  EXPECT_TRUE(store.marked(2)) << "d1 keeps its mark";
  store.erase(0);
  EXPECT_TRUE(store.marked(1));
  // The order is already right and sort moves nothing, yet the mark is dropped.
  store.sort(&first_byte);
  EXPECT_FALSE(store.marked(1)) << "marks belong to positions";
}

class Source : public platform::TEntrySource {
 public:
  [[nodiscard]] std::size_t Count() const override { return 3; }
  [[nodiscard]] std::string_view Entry(std::size_t index) const override {
    // Static, because the returned views must outlive the call. The suffix keeps byte 0 inside the
    // first string, so the cut is left to the store.
    static const std::string rows[] = {"z\0cut"s, "y", "x"};
    return rows[index];
  }
  [[nodiscard]] bool Marked(std::size_t index) const override { return index == 2; }
};

TEST(EntryStore, ASourcesEntriesBecomeOwnOnesInTheirPlaces) {
  const Source source;
  platform::EntryStore store;
  store.set_source(&source);
  EXPECT_EQ(entries(store), (std::vector<std::string>{"z", "y", "x"})) << "cut at byte 0";
  // Copies entries and marks into the store and lets go of the source; after that the store can be
  // changed by itself, as the insert at its end shows.
  store.take_source_entries();
  EXPECT_EQ(store.source(), nullptr);
  EXPECT_EQ(entries(store), (std::vector<std::string>{"z", "y", "x"}));
  EXPECT_TRUE(store.marked(2));
  store.insert(3, "w");
  EXPECT_EQ(store.count(), 4u);
}

}  // namespace
