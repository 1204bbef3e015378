/*
 * Runs the functions that edit, add to and delete posts against files in test folders, then
 * compares whole texts or complete folder listings, so that an unwanted side effect fails a test
 * just as a missing change does. Calls expected to succeed go through must, while error_of gives
 * the message of those expected to fail. Disk errors, the clock and the time zone are set through
 * the test helpers. Many steps build on the files or plan entries left by the step before, so
 * their order matters.
 */
#include "src/posts/post_changes.h"

#include <cstring>

#include "tests/support/fake_disk.h"
#include "tests/support/sites.h"

namespace inkharbour {
namespace {

using test::error_of;
using test::files_in;
using test::must;
using testing::ElementsAre;

TEST(PostChanges, EachChangeLeavesTheRestOfTheFileAlone) {
  const Path post = test::sandbox() / "a.md";
  test::write(post, "---\n# mine\ndate: 2024-04-02T10:00:00Z\n---\nOld");

  // The second address has to replace the first, not add another url line. The comment and the
  // date around it keep their places.
  must(set_post_url(post, "https://example.org/1"));
  must(set_post_url(post, "https://example.org/2"));
  must(save_post_body(post, "\n\nNew"));
  // The post already has front matter between --- lines, so it stays in that form although toml is
  // passed. The format counts only where a block has to be created, as for "Bare" below.
  must(set_post_date(post, false, *parse_post_date("2024-05-01"), Format::toml));
  EXPECT_EQ(test::read(post),
            "---\n# mine\ndate: 2024-05-01T00:00:00+00:00\nurl: \"https://example.org/2\"\n---\nNew");

  test::write(post, "Bare");
  must(set_post_date(post, true, *parse_post_date("2024-05-01T09:30"), Format::toml));
  EXPECT_EQ(test::read(post), "+++\ndate = \"2024-05-01T09:30\"\n+++\n\nBare");
}

TEST(PostChanges, AMissingPostIsNamedAndNotCreated) {
  const Path post = test::sandbox() / "gone.md";
  EXPECT_EQ(error_of(save_post_body(post, "New")), post.string() + ": No such file or directory");
  EXPECT_FALSE(exists(post));
}

TEST(PostChanges, AChangeTheDiskFailsNamesThePostAndLeavesIt) {
  const Path post = test::sandbox() / "posts/a.md";
  test::write(post, "---\ntitle: A\n---\nOld");
  // Each pass fails one step of saving. The failing disk lives only as long as the loop body, so
  // the passes don't mix, and the block around the read failure lets the later check read the file
  // again.
  for (const auto call : {test::DiskCall::write, test::DiskCall::flush, test::DiskCall::rename}) {
    const test::FailingDisk full(call, ENOSPC);
    EXPECT_EQ(error_of(save_post_body(post, "New")), post.string() + ": the disk is full (no space left on the device)");
  }
  {
    const test::FailingDisk broken(test::DiskCall::read, EIO);
    EXPECT_EQ(error_of(save_post_body(post, "New")), post.string() + ": " + std::strerror(EIO));
  }
  EXPECT_EQ(test::read(post), "---\ntitle: A\n---\nOld");
  // A listing with only the post also shows that no half-written temporary file stays behind after
  // a failed save.
  EXPECT_THAT(files_in(post.parent_path()), ElementsAre("a.md"));
}

TEST(PostChanges, TheDescriptionsKeyIsTheFirstPresent) {
  // The summary wins although it comes second and has no value, so neither the order in the file
  // nor an empty value decides.
  EXPECT_EQ(description_key(yaml_post("excerpt: e\nsummary:")), "summary");
  EXPECT_EQ(description_key("No front matter"), "description");
}

TEST(PostChanges, NowFollowsTheStyleOfTheExistingDate) {
  test::set_clock("2026-11-02T09:30:15");
  EXPECT_EQ(now_in_date_style("2024-05-01"), "2026-11-02");
  EXPECT_EQ(now_in_date_style("2024-05-01T10:00"), "2026-11-02T09:30:15+00:00");

  // The second time that the clocks show 02:30 in the night they go back.
  test::set_clock("2026-10-25T01:30:00");
  // Summer time ends here at 03:00 local time, which is 01:00 UTC. So 00:30 UTC is the first
  // 02:30, at +02:00, and 01:30 UTC is the second, at +01:00.
  test::set_env("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
  EXPECT_EQ(now_in_date_style("2024-05-01T10:00"), "2026-10-25T02:30:00+01:00");
}

TEST(PostChanges, SavedTeasersLoadWithTheirPost) {
  const Path site = make_site({{"content/en/queue/a.md", ""}});
  // The teasers are found again through the file name: a.social.json beside a.md.
  must(save_post_teasers({site / "content/en/queue/a.social.json"}, {"L", "T"}));
  EXPECT_EQ(load_site_posts(site).blog.at("en").queue.at(0).social, (SocialPosts{"L", "T"}));
}

TEST(AddPostImage, CopiesIntoTheImagesFolderOrThePostsBundle) {
  const Path pictures =
      test::make_folder("pictures", {{"My Photo.PNG", "pixels"}, {"!!.JPEG", ""}, {"a.bmp", ""}});
  const Path site = test::make_folder("site", {{"trip/index.fr.md", ""}});
  // An absolute folder in the settings still lies inside the site.
  const ProjectConfig config{.images_dir = "/media/", .images_url = "/img/"};
  const auto add = [&](const char* image, const char* post) {
    return add_post_image(site, config, pictures / image, site / post);
  };

  EXPECT_EQ(must(add("My Photo.PNG", "a.md")), "/img/my-photo.png");
  // A name already taken gets a number, even for the same picture, so an image that another post
  // uses is not overwritten.
  EXPECT_EQ(must(add("My Photo.PNG", "a.md")), "/img/my-photo-2.png");
  // Nothing of "!!" can be used in a file name, so the stem becomes "image". The post is a
  // bundle's index file, so the copy lands beside it and the reference is the bare name without
  // the images address.
  EXPECT_EQ(must(add("!!.JPEG", "trip/index.fr.md")), "image.jpeg");
  EXPECT_EQ(
      error_of(add("a.bmp", "a.md")),
      (pictures / "a.bmp").string() + " is not an image Inkharbour adds (png, jpg, gif, webp, svg, avif)");
  EXPECT_EQ(error_of(add("gone.png", "a.md")),
            (pictures / "gone.png").string() + ": No such file or directory");

  EXPECT_THAT(files_in(site), ElementsAre("media/my-photo-2.png", "media/my-photo.png", "trip/image.jpeg",
                                          "trip/index.fr.md"));
  EXPECT_EQ(test::read(site / "media/my-photo.png"), "pixels");
}

TEST(DeleteDraftPost, TakesAlongWhatBelongsOnlyToThatPost) {
  const struct {
    const char* filename;
    // An empty list means that the call must fail and delete nothing. The folder solo holds a
    // single index file and goes as a whole, while pair also has a French one, so only the named
    // file goes.
    std::vector<std::string> deleted;
  } cases[] = {
      {"a.md", {"a.md", "a.social.json"}},
      {"solo/index.md", {"solo/index.md", "solo/notes.md", "solo/photo.png"}},
      {"pair/index.md", {"pair/index.md"}},
      {"solo/notes.md", {"solo/notes.md"}},
      {"./index.md", {"index.md"}},
      {"solo/index.fr.md", {}},
      {"../blog/b.md", {}},
  };
  // Keep this list sorted, because set_difference needs both of its ranges in order.
  const std::vector<std::string> all{"a.md",          "a.social.json", "index.md",      "pair/index.fr.md",
                                     "pair/index.md", "solo/index.md", "solo/notes.md", "solo/photo.png"};
  for (const auto& [filename, deleted] : cases) {
    SCOPED_TRACE(filename);
    const Path site = test::make_folder("site", {{"content/en/blog/b.md", ""}});
    for (const auto& file : all) test::write(site / "content/en/queue" / file, "");
    // The plan entry shows whether the plan follows the files: it must vanish with a deleted post
    // and stay when the call fails.
    must(plan_mark_idea(site, "en", filename));

    EXPECT_EQ(delete_draft_post(site, "en", filename, {}).has_value(), !deleted.empty());

    std::vector<std::string> missing;
    std::ranges::set_difference(all, files_in(site / "content/en/queue"), std::back_inserter(missing));
    EXPECT_EQ(missing, deleted);
    EXPECT_EQ(load_plan(site).drafts.contains(std::string("en/") + filename), deleted.empty());
    EXPECT_TRUE(exists(site / "content/en/blog/b.md"));
  }
}

TEST(DeleteDraftPost, OnAFlagSiteDeletesExactlyThePostsShownAsDrafts) {
  const Path site = make_site({{"posts/flag.md", yaml_post("draft: true")},
                               {"posts/status.md", yaml_post("status: draft")},
                               {"posts/live.md", yaml_post("draft: false")}},
                              flag_config());

  must(delete_draft_post(site, "en", "flag.md", flag_config()));
  // A status of draft counts as much as the draft flag does.
  must(delete_draft_post(site, "en", "status.md", flag_config()));
  EXPECT_EQ(error_of(delete_draft_post(site, "en", "live.md", flag_config())),
            "live.md is published, not a draft");
  EXPECT_THAT(files_in(site / "posts"), ElementsAre("live.md"));
}

TEST(DeleteNetworkPost, TakesItsMediaAndPlanEntryButNothingOutsideItsFolder) {
  const Path outside = test::make_folder("outside", {{"b.png", ""}}) / "b.png";
  // Of the three media entries only a.png lies in the post's own folder. The other two exist as
  // well, one reached through .. and one by an absolute path, and both must survive.
  const Path site = test::make_folder(
      "site", {{"content/en/x/queue/a.md", yaml_post("media: [a.png, ../c.png, " + outside.string() + "]")},
               {"content/en/x/queue/a.png", ""},
               {"content/en/x/c.png", ""}});
  // The entry for gone.md has no file behind it, so the failed delete further down has something
  // in the plan to leave alone.
  for (const char* name : {"a.md", "gone.md"})
    must(plan_schedule_network_post(site, Network::x, "en", name, "2026-11-02T09:00"));

  must(delete_network_post_file(site, {}, Network::x, "en", "a.md"));
  EXPECT_FALSE(delete_network_post_file(site, {}, Network::x, "en", "gone.md"));
  EXPECT_FALSE(delete_network_post_file(site, {}, Network::x, "en", "../c.png"));

  EXPECT_THAT(files_in(site / "content/en/x"), ElementsAre("c.png"));
  EXPECT_TRUE(exists(outside));
  EXPECT_THAT(load_plan(site).of(Network::x), ElementsAre(testing::Key("en/gone.md")));
}

}  // namespace
}  // namespace inkharbour
