/*
 * Calls the publishing functions directly on a sandbox site and checks where the files end up,
 * what their front matter says and what the plan still holds. The first fixture fixes the clock,
 * writes drafts with their plan entries and publishes blog posts; the second builds on its site,
 * settings and clock for a post to a network that carries an image. Success takes the entry out of
 * the plan. The failures checked here have to leave the queued draft where and as it was.
 */
#include "src/publishing/publish.h"

#include "src/posts/plan.h"
#include "tests/support/read_only.h"
#include "tests/support/results.h"
#include "tests/support/sandbox.h"

namespace inkharbour {
namespace {

using test::error_of;
using test::must;
using testing::ElementsAre;
using testing::IsEmpty;

// The date is earlier than the fixture's clock, so a publish that leaves the date alone shows in
// the text.
const std::string kDraft = "---\ntitle: Hello\nstatus: draft\ndate: 2026-10-01\n---\nText.\n";
// A bare date stays bare: the site's YAML reader takes it for a date, and a quoted one for a text.
const std::string kPublished = "---\ntitle: Hello\nstatus: \"published\"\ndate: 2026-11-02\n---\nText.\n";

class Publish : public testing::Test {
 protected:
  // Today's date in the expected texts, 2026-11-02, comes from here. The time is half an hour
  // after the one add_draft plans.
  Publish() { test::set_clock("2026-11-02T09:30:00"); }

  // Queue and blog become one folder, so publishing changes the post's front matter and leaves the
  // file in place.
  void keep_drafts_by_flag() {
    config.drafts = Drafts::flag;
    config.content_paths = ContentPaths{{{"en", {.queue = "content/en/queue", .blog = "content/en/queue"}}}};
  }
  void add_draft(const std::string& filename, const std::string& text = kDraft) {
    test::write(queue / filename, text);
    must(plan_schedule_draft(site, "en", filename, "2026-11-02T09:00"));
  }
  // Without a moment the post is dated by the clock that the constructor set.
  Result<PublishOutcome> publish(std::string_view filename, std::optional<PostMoment> moment = std::nullopt) {
    return publish_post_file(site, "en", filename, config, moment);
  }

  // The two folders below are built from this one, so it has to be declared first: members are
  // initialised in the order of their declaration.
  const Path site = test::make_folder("site");
  const Path queue = site / "content/en/queue";
  const Path blog = site / "content/en/blog";
  ProjectConfig config;
};

TEST_F(Publish, MovesADraftWithItsTeasersAndForgetsItsPlan) {
  add_draft("hello.md");
  // The teaser file isn't passed to publish; it has to be found by the draft's name and move
  // along.
  test::write(queue / "hello.social.json", "{}");

  EXPECT_EQ(must(publish("hello.md")), PublishOutcome{blog / "hello.md"});
  EXPECT_THAT(test::files_in(site / "content/en"), ElementsAre("blog/hello.md", "blog/hello.social.json"));
  EXPECT_EQ(test::read(blog / "hello.md"), kPublished);
  EXPECT_THAT(load_plan(site).drafts, IsEmpty());
}

TEST_F(Publish, ChangesOnlyTheKeysThatThePostOrTheSiteUses) {
  // The first post has neither key, so both are added. The second has a flag and a date with a
  // time, and both stay of that kind: the new date has a time too. The third has a status although
  // the site goes by flag, so the status changes and no flag is added.
  const struct {
    bool by_flag;
    std::string before, after;
  } cases[] = {
      {false, "---\ntitle: A\n---\n", "---\ntitle: A\nstatus: \"published\"\ndate: \"2026-11-02\"\n---\n"},
      {true, "+++\ndraft = true\ndate = 2026-10-01T08:00:00Z\n+++\n",
       "+++\ndraft = false\ndate = \"2026-11-02T09:30:00+00:00\"\n+++\n"},
      {true, kDraft, kPublished},
  };
  for (const auto& [by_flag, before, after] : cases) {
    // Nothing switches this back, so the cases that go by flag have to come after the one that
    // doesn't.
    if (by_flag) keep_drafts_by_flag();
    add_draft("a.md", before);
    const Path path = must(publish("a.md")).path;
    EXPECT_EQ(path, (by_flag ? queue : blog) / "a.md");
    EXPECT_EQ(test::read(path), after);
  }
}

TEST_F(Publish, DatesThePostUnderTheKeyItsSiteReads) {
  config.preset = Preset::astro;
  keep_drafts_by_flag();
  // The site's posts, which a draft without a date follows.
  test::write(queue / "old.md", "---\ntitle: Old\npubDatetime: 2022-09-23T15:22:00Z\n---\nText.\n");
  // A post's own key wins, whether pubDate or published, and the new date keeps its quotes, or the
  // lack of them, and its time of day if it had one. The last draft has no date, so it takes
  // pubDatetime from old.md, written bare as it is there.
  const struct {
    std::string before, after;
  } cases[] = {
      {"---\ntitle: A\npubDate: 'Jul 08 2022'\ndraft: true\n---\n",
       "---\ntitle: A\npubDate: \"2026-11-02\"\ndraft: false\n---\n"},
      {"---\ntitle: A\npublished: 2026-10-01T08:00:00Z\ndraft: true\n---\n",
       "---\ntitle: A\npublished: 2026-11-02T09:30:00+00:00\ndraft: false\n---\n"},
      {"---\ntitle: A\ndraft: true\n---\n", "---\ntitle: A\ndraft: false\npubDatetime: 2026-11-02\n---\n"},
  };
  for (const auto& [before, after] : cases) {
    add_draft("a.md", before);
    EXPECT_EQ(test::read(must(publish("a.md")).path), after);
  }
}

TEST_F(Publish, PutsTheDateIntoANameThatHasNone) {
  config.date_in_filename = true;
  // The third name has a date already and has to keep it, although the post is published on
  // another day.
  for (const char* name : {"hello.md", "today.md", "2026-01-02-old.md"}) add_draft(name);
  test::write(queue / "hello.social.json", "{}");

  // The moment given decides the date in the name as well as the one in the front matter, and the
  // teaser file is renamed to match: 2026-10-16, not the clock's 2026-11-02.
  must(publish("hello.md", parse_post_date("2026-10-16T09:00")));
  must(publish("today.md"));
  must(publish("2026-01-02-old.md"));

  EXPECT_THAT(test::files_in(blog), ElementsAre("2026-01-02-old.md", "2026-10-16-hello.md",
                                                "2026-10-16-hello.social.json", "2026-11-02-today.md"));
  EXPECT_THAT(test::read(blog / "2026-10-16-hello.md"), testing::HasSubstr("date: 2026-10-16T09:00:00"));
  EXPECT_THAT(load_plan(site).drafts, IsEmpty());
}

TEST_F(Publish, MovesABundleWholeOrLeavesItInPlaceOnAFlagSite) {
  add_draft("trip/index.md");
  // A file that the post doesn't mention still belongs to the bundle, since the whole folder
  // moves.
  test::write(queue / "trip/map.png", "png");
  EXPECT_EQ(describe_publish_outcome(must(publish("trip/index.md"))), "Published trip/index.md.");
  EXPECT_THAT(test::files_in(site / "content/en"), ElementsAre("blog/trip/index.md", "blog/trip/map.png"));
  EXPECT_EQ(test::read(blog / "trip/index.md"), kPublished);

  keep_drafts_by_flag();
  add_draft("stay/index.md");
  EXPECT_EQ(must(publish("stay/index.md")).path, queue / "stay/index.md");
  EXPECT_EQ(test::read(queue / "stay/index.md"), kPublished);
  EXPECT_THAT(load_plan(site).drafts, IsEmpty());
}

TEST_F(Publish, ATakenNameChangesNothing) {
  config.publish_command = "touch built";
  // For a bundle the taken name is the folder's, so the message names blog/trip and not the
  // index.md inside it.
  for (auto [filename, taken] : {std::pair{"hello.md", "hello.md"}, {"trip/index.md", "trip"}}) {
    add_draft(filename);
    test::write(blog / filename, "older");
    EXPECT_EQ(error_of(publish(filename)), (blog / taken).string() + " is already in the blog");
    EXPECT_EQ(test::read(queue / filename), kDraft);
    EXPECT_EQ(test::read(blog / filename), "older");
  }
  // Both drafts stay in the plan.
  EXPECT_EQ(load_plan(site).drafts.size(), 2);
  EXPECT_FALSE(exists(site / "built"));
}

TEST_F(Publish, FinishesWhatAnEarlierVersionLeftInBothFolders) {
  // It wrote the published copy, and was cut off before it deleted the draft.
  add_draft("hello.md");
  test::write(queue / "hello.social.json", "{}");
  // Differs from the draft only in its status and date. That is what sets it apart from another
  // post of the same name, which would make the publish fail as taken.
  const std::string copy = "---\ntitle: Hello\nstatus: \"published\"\ndate: \"2026-10-30\"\n---\nText.\n";
  test::write(blog / "hello.md", copy);

  EXPECT_EQ(must(publish("hello.md")).path, blog / "hello.md");
  EXPECT_THAT(test::files_in(site / "content/en"), ElementsAre("blog/hello.md", "blog/hello.social.json"));
  // The copy keeps the date it was published with, 2026-10-30, and isn't dated anew by the clock.
  EXPECT_EQ(test::read(blog / "hello.md"), copy);
  // The leftover draft goes to the trash, from where the user can still get it back.
  EXPECT_EQ(test::read(test::sandbox() / "home/.local/share/Trash/files/hello.md"), kDraft);
  EXPECT_THAT(load_plan(site).drafts, IsEmpty());
}

TEST_F(Publish, ADraftThatCannotLeaveTheQueueStaysADraftThere) {
  for (const std::string filename : {"hello.md", "trip/index.md"}) {
    add_draft(filename);
    // Without a slash find gives npos, and substr then returns the whole name: hello.md stays
    // hello.md, while trip/index.md gives trip.
    const auto folder = queue / filename.substr(0, filename.find('/'));
    // Moving an entry out of a folder needs the right to write to that folder. The lock lasts for
    // one round, because the next add_draft has to write here again.
    const test::ReadOnlyFolder locked(queue);

    EXPECT_EQ(error_of(publish(filename)), folder.string() + ": Permission denied");
    // The draft can't be left marked as published when the move fails, so its text has to be the
    // old one.
    EXPECT_EQ(test::read(queue / filename), kDraft);
    EXPECT_FALSE(exists(blog / filename));
  }
  // Still due: the next run tries again, and says why it fails.
  EXPECT_EQ(load_plan(site).drafts.size(), 2);
}

TEST_F(Publish, RefusesAMissingDraftAndNamesThatLeadElsewhere) {
  add_draft("hello.md");
  // This file exists, so ../secret.md has to be refused for its form and not because nothing is
  // there. ./hello.md and the absolute path even name the real draft, and are refused all the
  // same.
  test::write(site / "content/en/secret.md", kDraft);

  EXPECT_EQ(error_of(publish("gone.md")), (queue / "gone.md").string() + ": No such file or directory");
  for (const std::string& name :
       {std::string("../secret.md"), std::string("./hello.md"), (queue / "hello.md").string()}) {
    EXPECT_EQ(error_of(publish(name)), name + " is not a post's file name");
  }
  EXPECT_THAT(test::files_in(site / "content/en"), ElementsAre("queue/hello.md", "secret.md"));
}

TEST_F(Publish, NeverWritesThroughALinkOutOfTheSite) {
  const Path outside = test::make_folder("outside");
  add_draft("hello.md");
  std::filesystem::create_symlink(outside, blog);
  EXPECT_EQ(error_of(publish("hello.md")),
            (blog / "hello.md").string() + " leads out of the site, through a link");
  EXPECT_THAT(test::files_in(outside), IsEmpty());
  EXPECT_EQ(test::read(queue / "hello.md"), kDraft);

  // A folder that the settings name is the user's own choice.
  config.content_paths = ContentPaths{{{"en", {.queue = "content/en/queue", .blog = "content/en/blog"}}}};
  // The folders set above are the same paths as before. That the settings now name them is what
  // lets the link through.
  must(publish("hello.md"));
  EXPECT_THAT(test::files_in(outside), ElementsAre("hello.md"));
}

class PublishNetworkPost : public Publish {
 protected:
  // The members below are ready before this body runs, so it can already use the folders and the
  // text.
  PublishNetworkPost() {
    test::write(folders.queue / "launch.md", text);
    test::write(folders.queue / "shot.png", "new");
    must(plan_schedule_network_post(site, Network::x, "en", "launch.md", "2026-11-02T09:00"));
  }
  Result<Path> mark_posted(std::optional<PostMoment> moment = std::nullopt) {
    return publish_network_post(site, config, Network::x, "en", "launch.md", moment);
  }
  // Checks the files, the text and the plan together, because a failure halfway could put back one
  // and forget another.
  void expect_still_queued() {
    EXPECT_THAT(test::files_in(folders.queue), ElementsAre("launch.md", "shot.png"));
    EXPECT_EQ(test::read(folders.queue / "launch.md"), text);
    EXPECT_EQ(load_plan(site).of(Network::x).size(), 1);
  }

  // Worked out once from the settings as they are when the fixture is built; a test that changed
  // config later would still have the old folders here.
  const PostFolders folders = network_folders(config, site, Network::x, "en");
  const std::string text = "---\nstatus: draft\nmedia: [shot.png]\n---\nOut now.\n";
};

TEST_F(PublishNetworkPost, MovesWithItsMediaUnderFreeNames) {
  // The image's name is taken by an older post's image, so the new one has to become shot-2.png,
  // and the post's media list has to name it so.
  test::write(folders.published / "shot.png", "older");
  must(mark_posted(parse_post_date("2026-10-30T14:05")));

  EXPECT_EQ(
      test::read(folders.published / "launch.md"),
      "---\nstatus: \"published\"\nmedia: [\"shot-2.png\"]\ndate: \"2026-10-30T14:05\"\n---\nOut now.\n");
  EXPECT_EQ(test::read(folders.published / "shot-2.png"), "new");
  EXPECT_THAT(test::files_in(folders.queue), IsEmpty());
  EXPECT_THAT(load_plan(site).of(Network::x), IsEmpty());
}

TEST_F(PublishNetworkPost, IsDatedTodayWithoutAMoment) {
  must(mark_posted());
  EXPECT_THAT(test::read(folders.published / "launch.md"), testing::HasSubstr("date: \"2026-11-02\"\n"));
}

TEST_F(PublishNetworkPost, TakesTheNextFreeNameWhenOnePostedBeforeHasItsOwn) {
  test::write(folders.published / "launch.md", "older");
  test::write(folders.published / "launch-2.md", "older still");
  // The link's target can't exist, because /dev/null is no folder. A check that follows links
  // would call the name free, but it is taken: with launch.md, launch-2.md and this one in use,
  // the post becomes launch-4.md.
  create_symlink("/dev/null/launch-3.md", folders.published / "launch-3.md");
  EXPECT_EQ(must(mark_posted()), folders.published / "launch-4.md");
  EXPECT_THAT(test::read(folders.published / "launch-4.md"), testing::StartsWith("---\nstatus: \"published\"\n"));
  EXPECT_EQ(test::read(folders.published / "launch.md"), "older");
  EXPECT_THAT(test::files_in(folders.queue), IsEmpty());
  EXPECT_THAT(load_plan(site).of(Network::x), IsEmpty());
}

TEST_F(PublishNetworkPost, StaysQueuedWithItsMediaWhenItCannotBeWritten) {
  // A plain file in the folder's place keeps anything from being written below it.
  test::write(folders.published, "a file where the folder should be");
  EXPECT_FALSE(mark_posted());
  expect_still_queued();
}

TEST_F(PublishNetworkPost, IsNotPostedWhenItsMediaCannotMove) {
  const test::ReadOnlyFolder locked(folders.queue);
  // The queue can still be read, but nothing can leave it. The error names the image and not the
  // post, so the failure comes from moving the media.
  EXPECT_EQ(error_of(mark_posted()), (folders.queue / "shot.png").string() + ": Permission denied");
  EXPECT_FALSE(exists(folders.published / "launch.md"));
  expect_still_queued();
}

TEST_F(PublishNetworkPost, GetsBackTheMediaThatMovedBeforeOneThatCannot) {
  // shot.png can move, while b.png lies in a folder that is about to be locked. This replaces the
  // fixture's text, so the test checks the files itself and doesn't call expect_still_queued.
  test::write(folders.queue / "launch.md", "---\nmedia: [shot.png, locked/b.png]\n---\n");
  test::write(folders.queue / "locked/b.png", "b");
  const test::ReadOnlyFolder locked(folders.queue / "locked");

  EXPECT_FALSE(mark_posted());
  // shot.png has to be back in the queue; otherwise the post would still be queued there without
  // its image.
  EXPECT_THAT(test::files_in(folders.queue), ElementsAre("launch.md", "locked/b.png", "shot.png"));
  EXPECT_THAT(test::files_in(folders.published), IsEmpty());
}

}  // namespace
}  // namespace inkharbour
