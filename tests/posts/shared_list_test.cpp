#include "src/posts/shared_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace inkharbour {
namespace {

using ::testing::ElementsAre;

struct Note {
  std::string text;
  bool operator==(const Note&) const = default;
};

std::vector<std::string> texts(const SharedList<Note>& list) {
  std::vector<std::string> found;
  for (const Note& note : list) found.push_back(note.text);
  return found;
}

// A copy shares the list until one of them changes; a change to either never shows in the other.
TEST(SharedList, ACopyChangedLeavesTheOriginalAsItWas) {
  const SharedList<Note> original{{"a"}, {"b"}, {"c"}};
  const struct {
    const char* change;
    void (*make)(SharedList<Note>&);
    std::vector<std::string> after;
  } changes[] = {
      {"an edit", [](SharedList<Note>& list) { list.edit(1).text = "B"; }, {"a", "B", "c"}},
      {"a record added", [](SharedList<Note>& list) { list.push_back(Note{"d"}); }, {"a", "b", "c", "d"}},
      {"a shared record added", [](SharedList<Note>& list) { list.push_back(list.shared(0)); }, {"a", "b", "c", "a"}},
      {"room made", [](SharedList<Note>& list) { list.reserve(100); }, {"a", "b", "c"}},
  };
  for (const auto& [change, make, after] : changes) {
    SCOPED_TRACE(change);
    SharedList<Note> copy = original;
    EXPECT_EQ(&copy[0], &original[0]);
    make(copy);
    EXPECT_EQ(texts(copy), after);
    EXPECT_THAT(texts(original), ElementsAre("a", "b", "c"));
    // The copy of a copy: its edit reaches neither of the others.
    SharedList<Note> again = copy;
    again.edit(0).text = "z";
    EXPECT_EQ(texts(copy), after);
    EXPECT_THAT(texts(original), ElementsAre("a", "b", "c"));
  }
}

TEST(SharedList, AListHeldAloneIsEditedInPlace) {
  SharedList<Note> list{{"a"}, {"b"}};
  const Note* first = &list[0];
  list.edit(0).text = "A";
  EXPECT_EQ(&list[0], first);
  EXPECT_THAT(texts(list), ElementsAre("A", "b"));

  // Once a copy is let go, the list is its own again, but for the records that others still hold.
  const auto held = list.shared(1);
  { const SharedList<Note> copy = list; }
  list.edit(0).text = "AA";
  EXPECT_EQ(&list[0], first);
  list.edit(1).text = "B";
  EXPECT_EQ(held->text, "b");
  EXPECT_THAT(texts(list), ElementsAre("AA", "B"));
}

TEST(SharedList, ListsCompareByTheirRecords) {
  const SharedList<Note> empty;
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ(empty.begin(), empty.end());
  EXPECT_EQ(empty, SharedList<Note>(std::vector<Note>{}));

  const SharedList<Note> list{{"a"}, {"b"}};
  SharedList<Note> moved = list;
  const SharedList<Note> taken = std::move(moved);
  EXPECT_EQ(taken, list);
  EXPECT_TRUE(moved.empty());  // NOLINT(bugprone-use-after-move): a list moved from is empty.
  EXPECT_EQ(list, (SharedList<Note>{{"a"}, {"b"}}));
  EXPECT_NE(list, (SharedList<Note>{{"a"}, {"c"}}));
  EXPECT_NE(list, (SharedList<Note>{{"a"}}));
}

}  // namespace
}  // namespace inkharbour
