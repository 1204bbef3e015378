// A process keeps the posts it read, but the files stay the truth: whatever another process does to
// them shows in the very next load.

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>

#include "src/posts/plan.h"
#include "src/posts/posts.h"
#include "tests/support/fake_disk.h"
#include "tests/support/sites.h"

namespace inkharbour {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Rewrites the file where it is, as an editor does, and gives it back its modification time: only its
/// inode's change time tells.
void edit_in_place(const Path& file, std::string_view text) {
  struct stat before;
  ASSERT_EQ(::stat(file.c_str(), &before), 0);
  std::ofstream(file, std::ios::trunc) << text;
  const timespec times[] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

std::vector<std::string> titles(const std::vector<Post>& posts) {
  std::vector<std::string> found;
  for (const auto& post : posts) found.push_back(post.title);
  return found;
}

const Path kBlog = "content/en/blog";
const Path kQueue = "content/en/queue";

TEST(PostCache, SeesEveryChangeToTheFilesAtTheNextLoad) {
  const Path site = make_site({{kBlog / "a.md", yaml_post("title: A\ndate: 2024-01-01")},
                               {kBlog / "b.md", yaml_post("title: B\ndate: 2024-01-02")},
                               {kQueue / "c.md", yaml_post("title: C")}});
  const auto published = [&] { return titles(blog_posts_for_lang(load_site_posts(site), "en").published); };
  const auto queued = [&] { return titles(blog_posts_for_lang(load_site_posts(site), "en").queue); };
  ASSERT_THAT(published(), ElementsAre("B", "A"));

  // The same size, and the same modification time.
  edit_in_place(site / kBlog / "a.md", yaml_post("title: Z\ndate: 2024-01-01"));
  EXPECT_THAT(published(), ElementsAre("B", "Z"));

  std::filesystem::rename(site / kBlog / "b.md", site / kBlog / "renamed.md");
  EXPECT_EQ(filenames(blog_posts_for_lang(load_site_posts(site), "en").published),
            (std::vector<std::string>{"renamed.md", "a.md"}));

  std::filesystem::remove(site / kBlog / "a.md");
  test::write(site / kQueue / "d.md", yaml_post("title: D"));
  EXPECT_THAT(published(), ElementsAre("B"));
  EXPECT_THAT(queued(), ElementsAre("C", "D"));

  // A file moved from one folder to the other, as publishing does.
  std::filesystem::rename(site / kQueue / "c.md", site / kBlog / "c.md");
  EXPECT_THAT(queued(), ElementsAre("D"));
  EXPECT_THAT(published(), ElementsAre("C", "B"));
}

TEST(PostCache, SeesTeasersThePlanAndTheSettings) {
  const Path site = make_site({{kQueue / "a.md", yaml_post("title: A")}});
  const auto draft = [&] { return blog_posts_for_lang(load_site_posts(site), "en").queue.at(0); };
  ASSERT_EQ(draft().social, std::nullopt);

  test::write(site / kQueue / "a.social.json", R"({"linkedin":"L","twitter":"T"})");
  EXPECT_EQ(draft().social, (SocialPosts{"L", "T"}));
  edit_in_place(site / kQueue / "a.social.json", R"({"linkedin":"M","twitter":"T"})");
  EXPECT_EQ(draft().social, (SocialPosts{"M", "T"}));

  test::must(plan_schedule_draft(site, "en", "a.md", "2030-01-01T09:00"));
  EXPECT_EQ(draft().publish_at, "2030-01-01T09:00");
  test::must(plan_unschedule_draft(site, "en", "a.md"));
  EXPECT_EQ(draft().publish_at, std::nullopt);

  test::write(site / "content/fr/queue/b.md", yaml_post("title: B"));
  EXPECT_THAT(load_site_posts(site).langs, ElementsAre("en"));
  test::must(save_project_config({.content_paths = ContentPaths{{{"en", {"content/en/queue", "content/en/blog"}},
                                                                 {"fr", {"content/fr/queue", "content/fr/blog"}}}},
                                  .preset = Preset::inkharbour},
                                 site));
  const auto posts = load_site_posts(site);
  EXPECT_THAT(posts.langs, ElementsAre("en", "fr"));
  EXPECT_THAT(titles(blog_posts_for_lang(posts, "fr").queue), ElementsAre("B"));
}

TEST(PostCache, APostIsDatedAgainWhenTheGeneratorsDatingChanges) {
  const Path site = make_site({{"content/posts/2024-05-01-a.md", "+++\ntitle = 'A'\ndate = 2020-01-01\n+++\n"},
                               {"hugo.toml", "title = 'x'\n"}});
  test::must(save_project_config({.content_paths = ContentPaths{{{"en", {"content/posts", "content/posts"}}}},
                                  .preset = Preset::hugo,
                                  .drafts = Drafts::flag},
                                 site));
  const auto date = [&] { return blog_posts_for_lang(load_site_posts(site), "en").published.at(0).date; };
  ASSERT_EQ(date(), "2020-01-01");
  test::write(site / "hugo.toml", "title = 'x'\n[frontmatter]\ndate = [':filename', ':default']\n");
  EXPECT_EQ(date(), "2024-05-01");
}

// A post whose folders list none of its teaser files is read without looking for them; each place a
// teaser may lie, the older layout's among them, is seen once a file comes there, and gone once it goes.
TEST(PostCache, SeesATeaserComeAndGoInEachOfItsPlaces) {
  const Path site = test::make_folder("flagged", {{"posts/draft.md", yaml_post("title: D\ndraft: true")},
                                                  {"posts/out.md", yaml_post("title: O\ndate: 2024-01-01")},
                                                  {".inkharbour/teasers/posts/", ""}});
  test::must(save_project_config(flag_config(), site));
  test::PassingTime time;
  const auto social = [&](std::string_view title) {
    const auto posts = blog_posts_for_lang(load_site_posts(site), "en");
    for (const auto* list : {&posts.queue, &posts.published})
      for (const Post& post : *list)
        if (post.title == title) return post.social;
    return std::optional<SocialPosts>(SocialPosts{"missing", ""});
  };
  const std::pair<const char*, const char*> places[] = {
      {"D", "posts/draft.social.json"},                     // a draft's, beside it, where an older layout left it
      {"D", ".inkharbour/teasers/posts/draft.social.json"},  // a draft's own place, apart
      {"O", "posts/out.social.json"},                        // a published post's own place
      {"O", ".inkharbour/teasers/posts/out.social.json"},    // the older layout's, apart
  };
  for (const auto& [title, place] : places) {
    ASSERT_EQ(social(title), std::nullopt) << place;
    time.pass(std::chrono::milliseconds(2200));  // Settled: the listings are trusted.
    ASSERT_EQ(social(title), std::nullopt) << place;
    test::write(site / place, R"({"linkedin":"L","twitter":"T"})");
    EXPECT_EQ(social(title), (SocialPosts{"L", "T"})) << place;
    std::filesystem::remove(site / place);
    EXPECT_EQ(social(title), std::nullopt) << place;
  }
}

TEST(PostCache, AFileThatIsNoTextKeepsItsProblemUntilItIsMended) {
  const Path site = make_site({{kBlog / "a.md", "bad \xff byte"}});
  const auto problems = [&] {
    std::vector<std::optional<std::string>> found;
    for (const Post& post : blog_posts_for_lang(load_site_posts(site), "en").published) found.push_back(post.problem);
    return found;
  };
  EXPECT_THAT(problems(), ElementsAre("It isn't UTF-8 text."));
  EXPECT_THAT(problems(), ElementsAre("It isn't UTF-8 text."));
  test::write(site / kBlog / "a.md", yaml_post("title: A"));
  EXPECT_THAT(titles(blog_posts_for_lang(load_site_posts(site), "en").published), ElementsAre("A"));
  EXPECT_THAT(problems(), ElementsAre(std::nullopt));
}

TEST(PostCache, NetworkPostsAndFlaggedDraftsFollowTheirFiles) {
  const Path site = make_site({{"posts/a.md", yaml_post("title: A\ndraft: true")},
                               {"posts/b.md", yaml_post("title: B")}},
                              flag_config());
  const auto lists = [&] { return blog_posts_for_lang(load_site_posts(site), "en"); };
  ASSERT_THAT(titles(lists().queue), ElementsAre("A"));

  edit_in_place(site / "posts/a.md", yaml_post("title: A\ndraft: nope"));
  EXPECT_THAT(titles(lists().queue), IsEmpty());
  EXPECT_THAT(titles(lists().published), ElementsAre("A", "B"));

  const Path linkedin = site / "content/en/linkedin/queue";
  test::write(linkedin / "hi.md", yaml_post("topic: Hi"));
  const auto topic = [&] {
    return network_posts_for_lang(load_site_posts(site), Network::linkedin, "en").queue.at(0).topic;
  };
  EXPECT_EQ(topic(), "Hi");
  edit_in_place(linkedin / "hi.md", yaml_post("topic: Ho"));
  EXPECT_EQ(topic(), "Ho");
}

// The first load reads its files through their open folders and stamps them as it opens them; a later
// load reads a changed file by its path. Both give the same record of the same bytes.
TEST(PostCache, AFirstLoadReadsEachFileAsALaterLoadDoes) {
  const auto check = [](const Path& site, const test::Files& files) {
    const SitePosts first = load_site_posts(site);
    EXPECT_FALSE(first.blog.at("en").published.empty());
    for (const auto& [file, text] : files) {
      if (file.ends_with(".md")) edit_in_place(site / file, text);
    }
    EXPECT_EQ(load_site_posts(site), first);
  };
  const test::Files files = {{kBlog / "a.md", yaml_post("title: A\ndate: 2024-01-01")},
                             {kBlog / "back\\slash.md", yaml_post("date: 2024-01-02")},
                             {kBlog / "trip/index.md", yaml_post("title: Trip")},
                             {kBlog / "bad.md", "bad \xff byte"},
                             {kQueue / "c.md", yaml_post("title: C")},
                             {kQueue / "c.social.json", R"({"linkedin":"L","twitter":"T"})"},
                             {"content/en/linkedin/queue/hi.md", yaml_post("topic: Hi")}};
  check(make_site(files), files);

  // Dated by the files' modification times, which the stamps hold.
  const test::Files dated = {{"content/posts/a.md", "+++\ntitle = 'A'\n+++\n"},
                             {"hugo.toml", "title = 'x'\n[frontmatter]\ndate = [':fileModTime']\n"}};
  const Path hugo = test::make_folder("hugo", dated);
  test::must(save_project_config({.content_paths = ContentPaths{{{"en", {"content/posts", "content/posts"}}}},
                                  .preset = Preset::hugo,
                                  .drafts = Drafts::flag},
                                 hugo));
  check(hugo, dated);
  EXPECT_FALSE(load_site_posts(hugo).blog.at("en").published.at(0).date.empty());
}

TEST(PostCache, AnUnchangedSiteGivesTheSameSnapshot) {
  const Path site = make_site({{kBlog / "a.md", yaml_post("title: A")}, {kQueue / "b.md", yaml_post("title: B")}});
  const auto first = load_shared_site_posts(site);
  EXPECT_EQ(load_shared_site_posts(site), first);
  EXPECT_EQ(load_site_posts(site), *first);

  test::write(site / kBlog / "a.md", yaml_post("title: A2"));
  const auto second = load_shared_site_posts(site);
  EXPECT_NE(second, first);
  EXPECT_THAT(titles(blog_posts_for_lang(*first, "en").published), ElementsAre("A"));  // Still whole.
  EXPECT_THAT(titles(blog_posts_for_lang(*second, "en").published), ElementsAre("A2"));
}

// Stamps are trusted once they are older than a file system's time tick; until then a file is read again
// at each load. This test lets that much time pass to see that trusted stamps still show an edit in place.
TEST(PostCache, TrustedStampsStillShowAnEditInPlace) {
  const Path site = make_site({{kBlog / "a.md", yaml_post("title: A")}, {kBlog / "b.md", yaml_post("title: B")}});
  test::PassingTime time;
  load_site_posts(site);
  time.pass(std::chrono::milliseconds(2200));
  const auto settled = load_shared_site_posts(site);
  EXPECT_EQ(load_shared_site_posts(site), settled);

  edit_in_place(site / kBlog / "b.md", yaml_post("title: C"));
  EXPECT_THAT(titles(blog_posts_for_lang(load_site_posts(site), "en").published), ElementsAre("A", "C"));
}

// A folder's listing is taken again from the last load while the folder's stamps are old and unchanged.
// A name that comes or goes changes only the stamp of the folder that holds it: that of a bundle, or of
// the folder that keeps flagged drafts' teasers apart. Each change below is made in a folder of its own,
// all of them settled, so that none is seen merely because its folder was listed afresh.
TEST(PostCache, TrustedListingsStillShowNamesThatComeAndGo) {
  const Path site = make_site({{kBlog / "a.md", yaml_post("title: A\ndate: 2024-01-01")},
                               {kBlog / "trip/photo.jpg", "jpg"},
                               {kBlog / "walk/index.md", yaml_post("title: Walk\ndate: 2024-01-02")},
                               {kBlog / "swim/index.md", yaml_post("title: Swim\ndate: 2024-01-03")},
                               {kQueue / "c.md", yaml_post("title: C")},
                               {"content/en/linkedin/queue/hi.md", yaml_post("topic: Hi")},
                               {"content/en/x/queue/away.md", yaml_post("topic: Away")}});
  const Path elsewhere = test::make_folder("elsewhere", {});
  const Path flagged = test::make_folder("flagged", {{"posts/x.md", yaml_post("title: X\ndraft: true")},
                                                     {"posts/b/index.md", yaml_post("title: B\ndraft: true")},
                                                     {".inkharbour/teasers/posts/b/", ""}});
  test::must(save_project_config(flag_config(), flagged));
  test::PassingTime time;
  load_site_posts(site);
  load_site_posts(flagged);
  time.pass(std::chrono::milliseconds(2200));
  const auto settled = load_shared_site_posts(site);
  ASSERT_EQ(load_shared_site_posts(site), settled);
  load_site_posts(flagged);

  const std::string teaser = R"({"linkedin":"L","twitter":"T"})";
  test::write(site / kBlog / "trip/index.md", yaml_post("title: Trip\ndate: 2024-01-04"));
  test::write(site / kBlog / "walk/index.social.json", teaser);
  std::filesystem::remove(site / kBlog / "swim/index.md");
  test::write(site / "content/en/linkedin/queue/ho.md", yaml_post("topic: Ho"));
  test::write(flagged / ".inkharbour/teasers/posts/x.social.json", teaser);
  test::write(flagged / ".inkharbour/teasers/posts/b/index.social.json", teaser);
  // The folder stays as it was, but a link now leads to it from outside the site.
  std::filesystem::rename(site / "content/en/x", elsewhere / "x");
  std::filesystem::create_directory_symlink(elsewhere / "x", site / "content/en/x");

  const auto posts = load_site_posts(site);
  const auto& published = blog_posts_for_lang(posts, "en").published;
  EXPECT_THAT(filenames(published), ElementsAre("trip/index.md", "walk/index.md", "a.md"));
  EXPECT_EQ(published.at(1).social, (SocialPosts{"L", "T"}));
  EXPECT_THAT(filenames(network_posts_for_lang(posts, Network::linkedin, "en").queue),
              testing::UnorderedElementsAre("hi.md", "ho.md"));
  EXPECT_THAT(filenames(network_posts_for_lang(posts, Network::x, "en").queue), IsEmpty());
  for (const Post& draft : blog_posts_for_lang(load_site_posts(flagged), "en").queue) {
    EXPECT_EQ(draft.social, (SocialPosts{"L", "T"})) << draft.filename;
  }
}

}  // namespace
}  // namespace inkharbour
