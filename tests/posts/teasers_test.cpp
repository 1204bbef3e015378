// A post's teasers: their file, and where a site keeps it as its posts are written, published and
// deleted.

#include "src/posts/teasers.h"

#include <filesystem>

#include "src/posts/new_posts.h"
#include "src/posts/post_changes.h"
#include "src/posts/site_stamps.h"
#include "src/publishing/publish.h"
#include "tests/support/sites.h"

namespace inkharbour {
namespace {

using test::files_in;
using test::must;
using testing::ElementsAre;

// The front matter's flag is what makes this a draft. The fixture's drafts lie in the same folder
// as its published posts, so nothing in their place tells them apart.
const std::string kFlagged = yaml_post("title: Secret\ndraft: true");
const SocialPosts kTeasers{"On LinkedIn", "On X"};

TEST(Teasers, TheFileIsFourLinesAndReadsBack) {
  const SocialPosts teasers{"Say \"é\"\nnow", ""};
  const auto text = write_social_posts_json(teasers);
  // Quotes and newlines are escaped while "é" stays as it is. An empty teaser is written as "" and
  // not left out, because the reader refuses an object that lacks a key. The text ends at the
  // brace, with no newline after it.
  EXPECT_EQ(text, "{\n  \"linkedin\": \"Say \\\"é\\\"\\nnow\",\n  \"twitter\": \"\"\n}");
  EXPECT_EQ(test::must(read_social_posts_json(text)), teasers);
  // Only the last extension is replaced. The language part stays, so post.fr.md gets a file other
  // than that of post.md.
  EXPECT_EQ(teaser_path("blog/post.fr.md"), "blog/post.fr.social.json");
}

TEST(Teasers, BothAreRequired) {
  // A plain array of two is read as well as the object: the first entry is the LinkedIn text, the
  // second the one for X.
  EXPECT_EQ(test::must(read_social_posts_json(R"(["a", "b"])")), (SocialPosts{"a", "b"}));
  // A missing key, a null and an array that is one short each fail the whole read, so no
  // half-filled pair comes out of it.
  for (auto text : {R"({"linkedin": "a"})", R"({"linkedin": "a", "twitter": null})", R"(["a"])"}) {
    EXPECT_FALSE(read_social_posts_json(text)) << text;
  }
}

/// A site whose drafts lie flagged among its published posts in posts/.
class FlagSiteTeasers : public testing::Test {
 protected:
  // Publishing may put the day into a file's name, so the clock is fixed for names such as
  // 2026-11-02-secret.md to be expected word for word.
  FlagSiteTeasers() { test::set_clock("2026-11-02T09:30:00"); }

  // Reads the member config at the time of the call, so a test that changes a setting has to do so
  // before it saves.
  Result<> save(const Path& post, const SocialPosts& teasers = kTeasers) {
    return save_post_teasers(teaser_files_of(site, config, post), teasers);
  }
  // Loads the site from disk again on each call, so it shows what was really stored. Both lists
  // are searched because publishing moves a post from one to the other. An absent post also gives
  // nullopt, but records a failure first, so a test that expects a post without teasers can't pass
  // merely because the post is missing.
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

  ProjectConfig config = flag_config();
  // Must stay below config and above posts: members are initialised in the order of their
  // declaration, and each of these uses the one before. The two drafts cover a post that is a
  // single file and one that has a folder of its own.
  const Path site = make_site({{"posts/secret.md", kFlagged}, {"posts/trip/index.md", kFlagged}}, config);
  const Path posts = site / "posts";
};

TEST_F(FlagSiteTeasers, NoPostKeepsThemInTheFolderThatTheGeneratorBuilds) {
  must(save(posts / "secret.md"));
  must(save(posts / "trip/index.md"));
  // The folder kept apart repeats the post's path within the site, so the index.md files of
  // several bundles don't share one teaser file.
  EXPECT_THAT(files_in(site / ".inkharbour/teasers"),
              ElementsAre("posts/secret.social.json", "posts/trip/index.social.json"));
  EXPECT_THAT(files_in(posts), ElementsAre("secret.md", "trip/index.md"));
  EXPECT_EQ(loaded("secret.md"), kTeasers);

  // Published, they stay where they were: beside the post, the site's build would publish them.
  must(publish_post_file(site, "en", "secret.md", config));
  must(publish_post_file(site, "en", "trip/index.md", config));
  EXPECT_THAT(files_in(posts), ElementsAre("secret.md", "trip/index.md"));
  EXPECT_THAT(files_in(site / ".inkharbour/teasers"),
              ElementsAre("posts/secret.social.json", "posts/trip/index.social.json"));
  EXPECT_EQ(loaded("secret.md"), kTeasers);
  EXPECT_EQ(loaded("trip/index.md"), kTeasers);

  // A published post is saved through the same path as a draft: the file kept apart is
  // overwritten, and nothing appears in posts/.
  must(save(posts / "secret.md", {"Later", "Later"}));
  EXPECT_EQ(test::read(site / ".inkharbour/teasers/posts/secret.social.json"),
            write_social_posts_json({"Later", "Later"}));
  EXPECT_THAT(files_in(posts), ElementsAre("secret.md", "trip/index.md"));
}

TEST_F(FlagSiteTeasers, AFileThatAnOlderVersionLeftBesideAPublishedPostIsReadAndMovedOnTheNextWrite) {
  // Without a draft flag this post counts as published, though it never went through
  // publish_post_file.
  test::write(posts / "spring.md", yaml_post("title: Spring"));
  test::write(posts / "spring.social.json", write_social_posts_json(kTeasers));
  EXPECT_EQ(loaded("spring.md"), kTeasers);

  must(save(posts / "spring.md", {"New", "New"}));
  // Saving has to remove the old file besides writing the new one, or the folder that the
  // generator builds would go on holding outdated teasers.
  EXPECT_FALSE(exists(posts / "spring.social.json"));
  EXPECT_EQ(test::read(site / ".inkharbour/teasers/posts/spring.social.json"),
            write_social_posts_json({"New", "New"}));
  EXPECT_EQ(loaded("spring.md"), (SocialPosts{"New", "New"}));
}

TEST_F(FlagSiteTeasers, AnOlderFileBesideADraftIsReadAndMovedOnTheNextWrite) {
  test::write(posts / "secret.social.json", write_social_posts_json(kTeasers));
  EXPECT_EQ(loaded("secret.md"), kTeasers);

  // For a draft the rule is the same as for a published post: reading accepts the old place, and
  // the first write empties it.
  must(save(posts / "secret.md", {"New", "New"}));
  EXPECT_FALSE(exists(posts / "secret.social.json"));
  EXPECT_EQ(loaded("secret.md"), (SocialPosts{"New", "New"}));
}

TEST_F(FlagSiteTeasers, ADateGivenToTheNameAtPublishingTakesTheTeasersAlong) {
  // With this set, publishing renames secret.md to 2026-11-02-secret.md. The teaser file is found
  // by the post's name, so it must be renamed in the same step or the post would lose it.
  config.date_in_filename = true;
  must(save(posts / "secret.md"));
  // A file that an earlier version left beside the draft is outdated by the one kept apart.
  test::write(posts / "secret.social.json", "{}");

  // The "{}" beside the draft doesn't even read as teasers. Had it won over the file kept apart,
  // the text compared below would differ; had it merely been left, posts/ would list it.
  must(publish_post_file(site, "en", "secret.md", config));
  EXPECT_THAT(files_in(posts), ElementsAre("2026-11-02-secret.md", "trip/index.md"));
  EXPECT_THAT(files_in(site / ".inkharbour/teasers"), ElementsAre("posts/2026-11-02-secret.social.json"));
  EXPECT_EQ(test::read(site / ".inkharbour/teasers/posts/2026-11-02-secret.social.json"),
            write_social_posts_json(kTeasers));
}

TEST_F(FlagSiteTeasers, DeletingADraftDeletesItsTeasersWhereverTheyAre) {
  must(save(posts / "secret.md"));
  test::write(posts / "secret.social.json", "{}");
  must(save(posts / "trip/index.md"));

  // The first draft has teasers in both places and the second only apart, so deletion has to look
  // in both and can't stop at the first file it finds.
  must(delete_draft_post(site, "en", "secret.md", config));
  must(delete_draft_post(site, "en", "trip/index.md", config));
  EXPECT_THAT(files_in(site / ".inkharbour/teasers"), ElementsAre());
  EXPECT_THAT(files_in(posts), ElementsAre());
}

TEST_F(FlagSiteTeasers, ANewPostNeverTakesTheTeasersOfOneDeletedByHand) {
  // Kept apart, and beside the post by an earlier version: both outlive a post deleted by hand.
  test::write(site / ".inkharbour/teasers/posts/spring.social.json", write_social_posts_json(kTeasers));
  test::write(posts / "autumn.social.json", write_social_posts_json(kTeasers));

  // The titles match the names of the two left-over files, one in each place. A post is tied to
  // its teasers by name alone, so creating one must keep it from picking up either file.
  for (const std::string_view title : {"Spring", "Autumn"}) {
    const Path post = must(create_blog_post(site, title, "", "en", "Text.", config));
    EXPECT_EQ(loaded(post.filename().string()), std::nullopt) << post.filename();
  }
}

TEST_F(FlagSiteTeasers, TheWatcherSeesTeasersKeptApart) {
  // Saving changes nothing in posts/, so the stamps can differ only if they cover the folder of
  // teasers kept apart.
  const auto before = site_file_stamps(site);
  must(save(posts / "secret.md"));
  EXPECT_NE(site_file_stamps(site), before);
}

/// A generator's site whose drafts wait in a folder of their own, as Jekyll's do in _drafts.
class DraftsFolderTeasers : public testing::Test {
 protected:
  DraftsFolderTeasers() { test::set_clock("2026-11-02T09:30:00"); }

  // The first folder of the pair holds the drafts, the second the published posts. Dates go into
  // file names here, but a bundle's index.md keeps its name: rough.md becomes 2026-11-02-rough.md,
  // while trip/index.md stays trip/index.md.
  ProjectConfig config{.content_paths = ContentPaths{{{"en", {"_drafts", "_posts"}}}},
                       .preset = Preset::jekyll,
                       .date_in_filename = true};
  const Path site = make_site({{"_drafts/rough.md", yaml_post("title: Rough")},
                               {"_drafts/trip/index.md", yaml_post("title: Trip")},
                               {"_posts/", ""}},
                              config);
};

TEST_F(DraftsFolderTeasers, NeitherADraftNorThePublishedPostKeepsThemInAFolderTheGeneratorReads) {
  must(save_post_teasers(teaser_files_of(site, config, site / "_drafts/rough.md"), kTeasers));
  EXPECT_THAT(files_in(site / "_drafts"), ElementsAre("rough.md", "trip/index.md"));

  must(publish_post_file(site, "en", "rough.md", config));
  EXPECT_THAT(files_in(site / "_posts"), ElementsAre("2026-11-02-rough.md"));
  // Both the folder and the name in the teasers' path follow the post: from _drafts/rough to
  // _posts/2026-11-02-rough.
  EXPECT_THAT(files_in(site / ".inkharbour/teasers"), ElementsAre("_posts/2026-11-02-rough.social.json"));
  const auto posts = blog_posts_for_lang(load_site_posts(site), "en");
  ASSERT_EQ(posts.published.size(), 1u);
  EXPECT_EQ(posts.published[0].social, kTeasers);
}

TEST_F(DraftsFolderTeasers, APublishedPostNeverTakesTheTeasersOfOneDeletedByHandFromItsPlace) {
  // A post published under that name today, deleted by hand since, left its teasers behind.
  test::write(site / ".inkharbour/teasers/_posts/2026-11-02-rough.social.json", write_social_posts_json(kTeasers));
  test::write(site / "_drafts/other.md", yaml_post("title: Other"));
  // The second leftover lies beside the place where other.md will go, so both places are covered.
  // This draft also has teasers of its own, which must replace the leftover, while rough.md has
  // none and must end up with none.
  test::write(site / "_posts/2026-11-02-other.social.json", write_social_posts_json(kTeasers));
  const SocialPosts own{"Its own", "Its own"};
  must(save_post_teasers(teaser_files_of(site, config, site / "_drafts/other.md"), own));

  must(publish_post_file(site, "en", "rough.md", config));
  must(publish_post_file(site, "en", "other.md", config));
  const auto posts = blog_posts_for_lang(load_site_posts(site), "en");
  ASSERT_EQ(posts.published.size(), 2u);
  for (const Post& post : posts.published) {
    // Compares optionals, so "no teasers" is told apart from a pair of empty ones.
    EXPECT_EQ(post.social, post.filename == "2026-11-02-other.md" ? std::optional(own) : std::nullopt)
        << post.filename;
  }
  EXPECT_THAT(files_in(site / "_posts"), ElementsAre("2026-11-02-other.md", "2026-11-02-rough.md"));
}

TEST_F(DraftsFolderTeasers, ABundlesOlderFileBesideItsPostMovesOutOfTheBundleWhenItIsPublished) {
  test::write(site / "_drafts/trip/index.social.json", write_social_posts_json(kTeasers));
  // A bundle is published as a whole folder, so a teaser file inside would travel into _posts/
  // with it unless it is taken out.
  must(publish_post_file(site, "en", "trip/index.md", config));
  EXPECT_THAT(files_in(site / "_posts"), ElementsAre("trip/index.md"));
  EXPECT_THAT(files_in(site / ".inkharbour/teasers"), ElementsAre("_posts/trip/index.social.json"));
  EXPECT_EQ(blog_posts_for_lang(load_site_posts(site), "en").published.at(0).social, kTeasers);
}

TEST_F(DraftsFolderTeasers, PublishingCarriesNoLinkOutOfTheSiteAlong) {
  // The target holds valid teasers, so a link that was followed would show up as a proper teaser
  // file and not as a read error.
  const Path outside = test::make_folder("outside", {{"secret.json", write_social_posts_json(kTeasers)}});
  std::filesystem::create_symlink(outside / "secret.json", site / "_drafts/rough.social.json");
  // The folder is made by hand because create_symlink doesn't create missing parents. The bundle
  // then has a link in both places, and rough.md only one beside it.
  std::filesystem::create_directories(site / ".inkharbour/teasers/_drafts/trip");
  std::filesystem::create_symlink(outside / "secret.json",
                                  site / ".inkharbour/teasers/_drafts/trip/index.social.json");
  std::filesystem::create_symlink(outside / "secret.json", site / "_drafts/trip/index.social.json");

  must(publish_post_file(site, "en", "rough.md", config));
  must(publish_post_file(site, "en", "trip/index.md", config));
  EXPECT_THAT(files_in(site / "_posts"), ElementsAre("2026-11-02-rough.md", "trip/index.md"));
  // The links are gone from the drafts as well as absent from the published folder. Removing them
  // must take the link and not its target, which the last check reads again.
  EXPECT_THAT(files_in(site / "_drafts"), ElementsAre());
  EXPECT_THAT(files_in(site / ".inkharbour/teasers"), ElementsAre());
  EXPECT_EQ(test::read(outside / "secret.json"), write_social_posts_json(kTeasers));
}

TEST(TeaserFiles, PublishingInTheOwnLayoutCarriesNoLinkOutOfTheSiteIntoTheBlog) {
  const Path site = make_site({{"content/en/queue/a.md", yaml_post("title: A")}});
  const Path outside = test::make_folder("outside", {{"secret.json", write_social_posts_json(kTeasers)}});
  std::filesystem::create_symlink(outside / "secret.json", site / "content/en/queue/a.social.json");
  // No preset or folders are given: the settings are loaded from the site itself, whose posts go
  // from content/en/queue to content/en/blog.
  const ProjectConfig config = load_project_config(site);

  must(publish_post_file(site, "en", "a.md", config));
  EXPECT_THAT(files_in(site / "content/en"), ElementsAre("blog/a.md"));
  EXPECT_EQ(test::read(outside / "secret.json"), write_social_posts_json(kTeasers));
}

TEST(TeaserFiles, ASiteWithAQueueOfItsOwnKeepsThemBesideThePost) {
  const Path site = make_site({{"content/en/queue/a.md", "Text.\n"}});
  const Path post = site / "content/en/queue/a.md";
  // The expected value names a single path, so this layout has no second, older place to look in
  // or clear.
  EXPECT_EQ(teaser_files_of(site, {}, post), TeaserFiles{site / "content/en/queue/a.social.json"});

  // And so does a post that lies outside the site.
  EXPECT_EQ(teaser_files(teaser_layout(site, flag_config()), "/elsewhere/b.md", true),
            TeaserFiles{"/elsewhere/b.social.json"});
}

}  // namespace
}  // namespace inkharbour
