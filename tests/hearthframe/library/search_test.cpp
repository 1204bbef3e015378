/*
 * Runs filters and text queries over one fixed list of items and compares the ids that come back,
 * in the order of the list. The filters for kind, status and app narrow the same search that the
 * words do, and the library's view adds its own rule about posts on top.
 */
#include "hearthframe/src/library/search.h"
#include "tests/support/library_items.h"

namespace hearthframe::library {
namespace {

using Texts = std::vector<std::string>;

// The word "secret" is placed in a folder name and in the notes, the two places that a search must
// not look into.
const std::vector<Item> kItems = {
    {.id = "talk",
     .app = "ambrosel",
     .kind = Kind::video,
     .title = "ÉTÉ keynote",
     .status = Status::posted,
     .files = {{"/secret/Talk.MP4"}},
     .tags = {"launch week"},
     .notes = "secret"},
    {.id = "draft", .app = "inkharbour", .kind = Kind::blog, .title = "Already", .status = Status::queued},
    {.id = "clip",
     .app = "inkharbour",
     .kind = Kind::social,
     .status = Status::queued,
     .network = "tiktok",
     .files = {{"/a.md"}, {"/clip-1.mp4"}}},
    {.id = "idea", .app = "library", .kind = Kind::blog, .title = "A clip", .status = Status::planned},
    {.id = "photo", .app = "library", .kind = Kind::image, .status = Status::ready},
};

Texts found(std::optional<Kind> kind, std::optional<Status> status, std::optional<std::string_view> app,
            std::string_view query) {
  Texts ids;
  for (const auto* item : items_matching_query(kItems, kind, status, app, query)) ids.push_back(item->id);
  return ids;
}

TEST(LibrarySearch, EveryWordMustOccurInAnyCase) {
  // Words match inside other words, so "READY" finds "Already" as well as the ready photo. "post"
  // finds the talk by its status, but the others by their kind, blog or social. An ideographic
  // space separates words too, order and repetition don't matter, and "keynotelaunch" fails
  // because a match can't run from the title into a tag.
  const std::pair<const char*, Texts> cases[] = {
      {" \t", test::ids_of(kItems)},
      {"Blog", {"draft", "idea"}},
      {"post", {"talk", "draft", "clip", "idea"}},
      {"READY", {"draft", "photo"}},
      {"clip\u3000tiktok", {"clip"}},
      {"week été launch week", {"talk"}},
      {"talk.mp4", {"talk"}},
      {"secret", {}},
      {"keynotelaunch", {}},
  };
  for (const auto& [query, ids] : cases) EXPECT_EQ(found({}, {}, {}, query), ids) << query;
}

TEST(LibrarySearch, FiltersCombine) {
  EXPECT_EQ(found({}, {}, "library", ""), (Texts{"idea", "photo"}));
  EXPECT_EQ(found(Kind::blog, Status::queued, {}, ""), Texts{"draft"});
  EXPECT_EQ(found({}, Status::queued, "inkharbour", "clip"), Texts{"clip"});
}

TEST(LibrarySearch, ViewKeepsPostsOutUnlessTheyAreIdeas) {
  const auto visible = [](KindFilter kinds, std::optional<Status> status = {}, std::string_view query = "") {
    return test::ids_of(visible_library_items(kItems, kinds, status, query));
  };
  // The queued blog and social items are left out, but the planned blog entry stays. Asking for
  // blogs outright brings the draft back.
  EXPECT_EQ(visible(KindGroup::media_and_ideas), (Texts{"talk", "idea", "photo"}));
  EXPECT_EQ(visible(Kind::blog), (Texts{"draft", "idea"}));
  EXPECT_EQ(visible(KindGroup::everything, Status::queued, "clip"), Texts{"clip"});
}

TEST(LibrarySearch, TagListIsSplitAsTyped) {
  // Splitting keeps blanks and empty parts; it is set_item_tags in the store that trims and drops
  // them.
  EXPECT_EQ(split_tag_list("a, b,,c"), (Texts{"a", " b", "", "c"}));
}

}  // namespace
}  // namespace hearthframe::library
