/*
 * Mirrors the posts of a site folder into the library as items, and keeps the links from
 * recordings to those posts up to date. A test writes posts, and often items of its own, calls
 * mirror() and compares what the library then holds. The clock matters throughout: it gives the
 * items their updated stamp and decides which published posts are too old to be kept.
 */
#include "src/posts/library_mirror.h"

#include "hearthframe/src/library/store.h"
#include "platform/files.h"
#include "src/posts/plan.h"
#include "tests/support/library_items.h"
#include "tests/support/sandbox.h"

namespace inkharbour {
namespace {

using namespace hearthframe::library;
using test::must;
using test::put_items;
using test::recording;
using test::stored_ids;
using test::stored_item;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

class LibraryMirror : public testing::Test {
 protected:
  // The time that SetUp puts on the clock, 2026-11-02T09:00:00 UTC, in seconds since 1970.
  static constexpr uint64_t kNow = 1793610000;

  void SetUp() override {
    test::set_clock("2026-11-02T09:00:00");
    site = test::make_folder("site", {{"inkharbour.yaml", "preset: inkharbour\n"}});
  }

  // The name also places the post: queue/ and blog/ hold blog drafts and published posts, x/queue/
  // and x/published/ those of a network.
  Path write_post(std::string_view name, const std::string& front_matter) {
    const auto path = site / "content/en" / name;
    test::write(path, "---\n" + front_matter + "\n---\n\nText\n");
    return path;
  }

  // The id does not say whether the post is a draft or published, so a post keeps its item when it
  // moves from queue to blog, and two files of one name in both share an id. The "::" after the
  // site's path keeps the ids of a folder such as site2 apart.
  std::string id(const std::string& channel, const std::string& filename) const {
    return "inkharbour:" + site.string() + "::" + channel + "::en::" + filename;
  }

  // The app's name marks a link as one that the mirror may change; links of another app are left
  // as they are.
  static Link link(std::string label, const Path& post) { return {"inkharbour", std::move(label), post}; }

  static void put_recording_with(std::vector<Link> links) {
    auto take = recording("take");
    take.links = std::move(links);
    put_items({take});
  }

  /// Also checks that a second run, an hour later, finds nothing to write.
  void mirror() {
    mirror_posts_to_library(site);
    const auto items = load_library_items();
    const auto fingerprint = library_fingerprint();
    // With a later clock, an item written again without need would show a new updated stamp. The
    // clock is then set back, so that checks after mirror() can expect kNow.
    test::set_clock("2026-11-02T10:00:00");
    mirror_posts_to_library(site);
    test::set_clock("2026-11-02T09:00:00");
    EXPECT_EQ(load_library_items(), items);
    EXPECT_EQ(library_fingerprint(), fingerprint);
  }

  Path site;
};

TEST_F(LibraryMirror, BlogPostsBecomeItems) {
  test::write(
      site / "inkharbour.yaml",
      "preset: inkharbour\nsite_url: https://blog.example\npost_url: '{site_url}/{year}/{month}/{slug}'\n");
  // The date in a draft's front matter does not reach its item: a queued post has a date only from
  // the plan, as trip/index.md does below.
  const auto draft = write_post("queue/tips.md", "title: Ten tips\ndate: 2026-10-01\ntags: [a, b]");
  write_post("queue/trip/index.md", "title: Trip");
  write_post("blog/spring.md", "title: Spring\ndate: 2026-03-01\nslug: in-bloom");
  must(plan_schedule_draft(site, "en", "trip/index.md", "2026-11-05T09:00"));
  mirror();

  EXPECT_EQ(stored_item(id("blog", "tips.md")), (Item{.id = id("blog", "tips.md"),
                                                      .app = "inkharbour",
                                                      .kind = Kind::blog,
                                                      .title = "Ten tips",
                                                      .status = Status::queued,
                                                      .auto_status = Status::queued,
                                                      .files = {{draft, Role::text}},
                                                      .tags = {"a", "b"},
                                                      .open = draft,
                                                      .updated = kNow}));
  EXPECT_EQ(stored_item(id("blog", "trip/index.md")).date, "2026-11-05T09:00");
  const auto published = stored_item(id("blog", "spring.md"));
  EXPECT_EQ(published.status, Status::published);
  EXPECT_EQ(published.date, "2026-03-01");
  // The slug of the front matter stands in for the file name, and year and month come from the
  // post's date: 2026-03-01 gives 2026/03/in-bloom.
  EXPECT_EQ(published.url, "https://blog.example/2026/03/in-bloom");
}

TEST_F(LibraryMirror, APublishedPostKeepsAnAddressWhoseSchemeIsInCapitals) {
  test::write(site / "inkharbour.yaml", "preset: inkharbour\nsite_url: HTTPS://Blog.example\n");
  write_post("blog/spring.md", "title: Spring\ndate: 2026-03-01");
  mirror();
  EXPECT_EQ(stored_item(id("blog", "spring.md")).url, "HTTPS://Blog.example/en/blog/spring");
}

TEST_F(LibraryMirror, NetworkPostsBecomeItemsWithTheirOwnMedia) {
  // The item lists media that lie in the post's own folder; the two out.png paths lead elsewhere
  // and are left out. A GIF counts as a video.
  const auto post = write_post("x/published/launch.md",
                               "topic: Launch\ndate: 2026-10-16\nurl: https://x.example/1\n"
                               "media: [a.png, b.gif, c.mp3, ../out.png, /etc/out.png]");
  write_post("linkedin/queue/next.md", "topic: Next\ndate: 2026-10-16\nurl: https://in.example/1");
  mirror();

  const auto folder = post.parent_path();
  EXPECT_EQ(stored_item(id("x", "launch.md")), (Item{.id = id("x", "launch.md"),
                                                     .app = "inkharbour",
                                                     .kind = Kind::social,
                                                     .title = "Launch",
                                                     .status = Status::posted,
                                                     .auto_status = Status::posted,
                                                     .network = "x",
                                                     .files = {{post, Role::text},
                                                               {folder / "a.png", Role::image},
                                                               {folder / "b.gif", Role::video},
                                                               {folder / "c.mp3", Role::other}},
                                                     .date = "2026-10-16",
                                                     .open = post,
                                                     .url = "https://x.example/1",
                                                     .updated = kNow}));
  const auto queued = stored_item(id("linkedin", "next.md"));
  // The queued post has a date and a url in its front matter too, but neither is taken over before
  // it is published.
  EXPECT_EQ(std::tie(queued.status, queued.date, queued.url), std::tuple(Status::queued, "", std::nullopt));
}

TEST_F(LibraryMirror, OldUndatedAndDeletedPostsLeaveTheLibrary) {
  const auto draft = write_post("queue/draft.md", "title: Draft");
  // The limit is one year, its last day included: at 2026-11-02 a post of 2025-11-02 stays and one
  // of 2025-11-01 goes. A published post without a date goes too, while an undated draft stays.
  write_post("blog/year.md", "date: 2025-11-02");
  write_post("blog/undated.md", "title: Undated");
  write_post("x/published/older.md", "date: 2025-11-01");
  // This id begins with the same text as the site's path but belongs to the folder site2, so the
  // clean-up must not take it.
  const auto other_site = "inkharbour:" + site.string() + "2::blog::en::a.md";
  put_items({{.id = other_site, .app = "inkharbour"}});
  mirror();
  EXPECT_THAT(stored_ids(), UnorderedElementsAre(id("blog", "draft.md"), id("blog", "year.md"), other_site));
  EXPECT_EQ(stored_item(id("blog", "year.md")).url, std::nullopt) << "the site has no address";

  must(platform::remove_file(draft));
  // The draft leaves because its file is gone, year.md because it is now a day past the limit. The
  // mirror is called directly here, since mirror() would set the clock back to a day on which
  // year.md still counts.
  test::set_clock("2026-11-03T00:00:00");
  mirror_posts_to_library(site);
  EXPECT_THAT(stored_ids(), ElementsAre(other_site));
}

TEST_F(LibraryMirror, NotesAndTagsStayWhileTheStatusFollowsThePost) {
  write_post("queue/a.md", "tags: [old]");
  mirror();
  must(set_item_notes(id("blog", "a.md"), "outline"));
  // A status set by hand does not last: the next run puts back the one that the post's folder
  // gives and clears manual, but keeps the notes.
  must(set_item_status(id("blog", "a.md"), Status::published));
  write_post("queue/a.md", "tags: [new]");
  mirror();

  const auto item = stored_item(id("blog", "a.md"));
  EXPECT_EQ(std::tie(item.status, item.manual, item.notes), std::tuple(Status::queued, false, "outline"));
  // Tags are added and not replaced, so "old" stays although the post no longer has it.
  EXPECT_THAT(item.tags, ElementsAre("new", "old"));
}

TEST_F(LibraryMirror, AnySpellingOfTheSiteGivesTheSameItems) {
  write_post("queue/a.md", "title: A");
  mirror();
  const auto items = load_library_items();
  test::set_clock("2026-11-02T11:00:00");
  // The site's path is part of each id, so a spelling taken as it stands would give the post a
  // second item. The later clock would also show an item that was needlessly written again.
  mirror_posts_to_library(test::sandbox().string() + "//./site/");
  EXPECT_EQ(load_library_items(), items);
}

TEST_F(LibraryMirror, MissingSiteFolderCostsNoItemsOrLinks) {
  put_recording_with({link("Blog draft: A", write_post("queue/a.md", "title: A"))});
  mirror();
  const auto items = load_library_items();
  // A site that is away, as on an unplugged drive, looks like one whose posts were all deleted.
  // The mirror must tell the two apart, or the items would be lost along with their notes.
  must(platform::rename_path(site, test::sandbox() / "unplugged"));
  mirror();
  EXPECT_EQ(load_library_items(), items);
}

TEST_F(LibraryMirror, AMistakeInTheSettingsCostsNoItems) {
  // The queue lies in wip, which only these settings tell.
  const std::string settings = "preset: inkharbour\ncontent_paths: {langs: {en: {queue: wip, blog: out}}}\n";
  test::write(site / "inkharbour.yaml", settings);
  test::write(site / "wip/a.md", "Text");
  mirror();
  must(set_item_notes(id("blog", "a.md"), "Ask Ada"));

  // If the mirror went on with default folders after the mistake, it would not find wip/a.md and
  // would drop its item. The notes exist only in the library, so a later run could not bring them
  // back.
  test::write(site / "inkharbour.yaml", settings + "bundles: yes\n");
  mirror();
  EXPECT_EQ(stored_item(id("blog", "a.md")).notes, "Ask Ada");
}

TEST_F(LibraryMirror, RecordingFollowsItsPostWithOneLink) {
  put_items({recording("take")});
  // The post names the recording's file in repurposed_from, and by that the mirror finds the item
  // to link.
  const std::string front_matter = "topic: Hook\ndate: 2026-11-01\nrepurposed_from: /media/take.mp4";
  const auto draft = write_post("tiktok/queue/hook.md", front_matter);
  mirror();
  EXPECT_THAT(stored_item("take").links, ElementsAre(link("TikTok draft: Hook", draft)));
  EXPECT_EQ(stored_item("take").status, Status::queued);
  // This is the day on the clock, not the 2026-11-01 of the post.
  EXPECT_EQ(stored_item("take").date, "2026-11-02");

  // Publishing moves the file. The link has to follow it, with "draft" in its label turned into
  // "post"; a second link beside the old one would leave the first pointing at nothing.
  must(platform::remove_file(draft));
  const auto posted = write_post("tiktok/published/hook.md", front_matter);
  mirror();
  EXPECT_THAT(stored_item("take").links, ElementsAre(link("TikTok post: Hook", posted)));
  EXPECT_EQ(stored_item("take").status, Status::posted);
}

TEST_F(LibraryMirror, NewDraftUnderAPostedNameIsNotTakenForThatPost) {
  put_items({recording("take")});
  // Both files have the id of x and hook.md. The item goes to the published one, but the recording
  // is linked to the path of the draft that names it, and so counts as queued and not as posted.
  write_post("x/published/hook.md", "topic: First\ndate: 2026-11-01");
  const auto draft = write_post("x/queue/hook.md", "topic: Second\nrepurposed_from: /media/take.mp4");
  mirror();
  EXPECT_EQ(stored_item(id("x", "hook.md")).title, "First");
  EXPECT_THAT(stored_item("take").links, ElementsAre(link("X draft: Second", draft)));
  EXPECT_EQ(stored_item("take").status, Status::queued);
}

TEST_F(LibraryMirror, LinksIntoTheSiteAreRepaired) {
  // Posts of 2020 are too old to have items, but links to them are repaired all the same.
  const auto old_post = write_post("blog/old.md", "title: Renamed\ndate: 2020-01-01");
  const auto posted = write_post("linkedin/published/launch.md", "topic: Launch\ndate: 2020-01-01");
  const auto no_post = link("Page", write_post("about.md", "title: About"));
  const auto other_site = link("Elsewhere", site.string() + "2/gone.md");
  const Link other_app{"tindlewave", "Take", site / "gone.md"};
  // The first two links lead to one post, the second by the path it had as a draft, so they become
  // a single link with the new title. The LinkedIn link moves on to the published file. The rest
  // stay: about.md is no post, site2 is another folder, and the last link is another app's.
  put_recording_with({link("Blog draft: Old", old_post),
                      link("Blog draft: Old", site / "content/en/queue/old.md"),
                      link("LinkedIn draft: Launch", site / "content/en/linkedin/queue/launch.md"), no_post,
                      other_site, other_app});
  mirror();

  EXPECT_THAT(stored_item("take").links,
              ElementsAre(link("Blog post: Renamed", old_post), link("LinkedIn post: Launch", posted),
                          no_post, other_site, other_app));
  // The recording now links to a blog post and a LinkedIn post that are both out; its status is
  // published, not posted.
  EXPECT_EQ(stored_item("take").status, Status::published);
}

TEST_F(LibraryMirror, AttachedMediaAreLinkedUnlessTheyLieBesideThePost) {
  // Without a topic or title, the link's label falls back to the file name without its extension.
  const auto untitled = write_post("x/queue/my-post.md", "status: draft");
  const auto titled = write_post("x/queue/launch.md", "topic: Launch day");
  // One file lies beside the first post and gets no link, one belongs to no item and is passed
  // over, and one is the recording's. For the second post own.mp4 lies in the same folder, so it
  // gets no link there either.
  const std::vector<Path> media{untitled.parent_path() / "own.mp4", "/media/unknown.mp4", "/media/take.mp4"};
  put_items({recording("own", media[0]), recording("take")});
  // The links are made at once, without a run of the mirror, and the second post adds its link to
  // that of the first.
  register_post_media(untitled, Network::x, media);
  register_post_media(titled, Network::x, media);

  EXPECT_THAT(stored_item("own").links, IsEmpty());
  EXPECT_THAT(stored_item("take").links,
              ElementsAre(link("X draft: my-post", untitled), link("X draft: Launch day", titled)));
  EXPECT_EQ(stored_item("take").status, Status::queued);
}

}  // namespace
}  // namespace inkharbour
