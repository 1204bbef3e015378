/*
 * Checks where the teasers of a post lie on a site that marks drafts with a flag instead of
 * keeping them in a folder of their own. A fixture test starts from a new site with two flagged
 * posts, stores teasers with `save`, and then compares the files on disk with what `loaded` finds
 * through the site loader. Teasers of a draft wait under .inkharbour/teasers, move beside the post
 * when it is published, and go when the draft is deleted.
 */
#include "src/posts/post_changes.h"
#include "src/posts/site_stamps.h"
#include "src/publishing/publish.h"
#include "tests/support/sites.h"

namespace inkharbour {
namespace {

using test::files_in;
using test::must;
using testing::ElementsAre;

const std::string kFlagged = yaml_post("title: Secret\ndraft: true");
const SocialPosts kTeasers{"On LinkedIn", "On X"};

/// A site whose drafts lie flagged among its published posts in posts/.
class FlagSiteTeasers : public testing::Test {
 protected:
  FlagSiteTeasers() { test::set_clock("2026-11-02T09:30:00"); }

  Result<> save(const Path& post, const SocialPosts& teasers = kTeasers) {
    return save_post_teasers(teaser_files_of(site, config, post), teasers);
  }
  // Searches both lists, so one call serves before and after publishing. A name found in neither
  // fails the test and gives nullopt, which equals no teasers.
  std::optional<SocialPosts> loaded(std::string_view filename) {
    const auto posts = blog_posts_for_lang(load_site_posts(site), "en");
    for (const auto* list : {&posts.queue, &posts.published}) {
      for (const Post& post : *list) {
        if (post.filename == filename) return post.social;
      }
    }
    ADD_FAILURE() << filename << " is not among the posts";
    return std::nullopt;
  }

  // Must stay declared before `site`, and `site` before `posts`: members are initialised in this
  // order, and each is used to make a later one.
  ProjectConfig config = flag_config();
  const Path site = make_site({{"posts/secret.md", kFlagged}, {"posts/trip/index.md", kFlagged}}, config);
  const Path posts = site / "posts";
};

TEST_F(FlagSiteTeasers, ADraftKeepsThemOutOfItsFolderUntilItIsPublished) {
  must(save(posts / "secret.md"));
  must(save(posts / "trip/index.md"));
  // The path kept apart repeats the post's path from the site's root, with the ending swapped:
  // posts/trip/index.md gives posts/trip/index.social.json. Two posts named index.md in different
  // folders therefore don't collide.
  EXPECT_THAT(files_in(site / ".inkharbour/teasers"),
              ElementsAre("posts/secret.social.json", "posts/trip/index.social.json"));
  EXPECT_THAT(files_in(posts), ElementsAre("secret.md", "trip/index.md"));
  EXPECT_EQ(loaded("secret.md"), kTeasers);

  must(publish_post_file(site, "en", "secret.md", config));
  must(publish_post_file(site, "en", "trip/index.md", config));
  EXPECT_THAT(files_in(posts),
              ElementsAre("secret.md", "secret.social.json", "trip/index.md", "trip/index.social.json"));
  // ElementsAre() without arguments matches only an empty list, so this shows that the teasers
  // were moved and not copied.
  EXPECT_THAT(files_in(site / ".inkharbour/teasers"), ElementsAre());
  EXPECT_EQ(loaded("secret.md"), kTeasers);
  EXPECT_EQ(loaded("trip/index.md"), kTeasers);

  // Once out, they are written beside the post, as on any site.
  must(save(posts / "secret.md", {"Later", "Later"}));
  EXPECT_EQ(test::read(posts / "secret.social.json"), write_social_posts_json({"Later", "Later"}));
}

TEST_F(FlagSiteTeasers, AnOlderFileBesideADraftIsReadAndMovedOnTheNextWrite) {
  test::write(posts / "secret.social.json", write_social_posts_json(kTeasers));
  EXPECT_EQ(loaded("secret.md"), kTeasers);

  must(save(posts / "secret.md", {"New", "New"}));
  EXPECT_FALSE(exists(posts / "secret.social.json"));
  EXPECT_EQ(loaded("secret.md"), (SocialPosts{"New", "New"}));
}

TEST_F(FlagSiteTeasers, ADateGivenToTheNameAtPublishingTakesTheTeasersAlong) {
  // Both `save` and the publishing below are handed this config. The date in the new names is the
  // day set in the fixture's constructor.
  config.date_in_filename = true;
  must(save(posts / "secret.md"));
  // A file that an earlier version left beside the draft is outdated by the one kept apart.
  test::write(posts / "secret.social.json", "{}");

  must(publish_post_file(site, "en", "secret.md", config));
  EXPECT_THAT(files_in(posts),
              ElementsAre("2026-11-02-secret.md", "2026-11-02-secret.social.json", "trip/index.md"));
  // Comparing the content matters here: had the file beside the draft won, this would read {}.
  EXPECT_EQ(test::read(posts / "2026-11-02-secret.social.json"), write_social_posts_json(kTeasers));
}

TEST_F(FlagSiteTeasers, DeletingADraftDeletesItsTeasersWhereverTheyAre) {
  must(save(posts / "secret.md"));
  test::write(posts / "secret.social.json", "{}");
  must(save(posts / "trip/index.md"));

  must(delete_draft_post(site, "en", "secret.md", config));
  must(delete_draft_post(site, "en", "trip/index.md", config));
  EXPECT_THAT(files_in(site / ".inkharbour/teasers"), ElementsAre());
  EXPECT_THAT(files_in(posts), ElementsAre());
}

TEST_F(FlagSiteTeasers, TheWatcherSeesTeasersKeptApart) {
  // Taken before the write, since the test only asks whether the stamps differ afterwards.
  const auto before = site_file_stamps(site);
  must(save(posts / "secret.md"));
  EXPECT_NE(site_file_stamps(site), before);
}

TEST(TeaserFiles, ASiteWithAQueueOfItsOwnKeepsThemBesideThePost) {
  const Path site = make_site({{"content/en/queue/a.md", "Text.\n"}});
  const Path post = site / "content/en/queue/a.md";
  EXPECT_EQ(teaser_files_of(site, {}, post), TeaserFiles{site / "content/en/queue/a.social.json"});

  // And so does a post that lies outside the site.
  EXPECT_EQ(teaser_files(teaser_layout(site, flag_config()), "/elsewhere/b.md", true),
            TeaserFiles{"/elsewhere/b.social.json"});
}

}  // namespace
}  // namespace inkharbour
