// A process keeps the posts it read, but the files stay the truth: whatever another process does to
// them shows in the very next load.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/files.h"
#include "src/posts/plan.h"
#include "src/posts/post_cache.h"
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

std::vector<std::string> titles(const SharedList<Post>& posts) {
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

// The first load reads through the disk's calls as every other read does, and a post it could not read
// is read at the next load.
TEST(PostCache, APostTheDiskCannotReadIsLeftOutUntilItCanBeRead) {
  const Path site = make_site({{kBlog / "a.md", yaml_post("title: A")}});
  const auto published = [&] { return titles(blog_posts_for_lang(load_site_posts(site), "en").published); };
  {
    const test::FailingDisk broken(test::DiskCall::read, EIO);
    EXPECT_THAT(published(), IsEmpty());
  }
  EXPECT_THAT(published(), ElementsAre("A"));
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

// A process that loads a site again and again (the window, an assistant's server) watches its folders
// and stamps no file of a folder the watch heard nothing of. Each change below comes once the site has
// settled so, and must be seen through the watch alone.

/// Loads the site until it settles: the stamps of how many files the last load took.
size_t settle(const Path& site) {
  for (int load = 0; load < 3; ++load) load_site_posts(site);
  return last_post_cache_look(site).stamped;
}

std::optional<SocialPosts> social_of(const SharedList<Post>& posts, std::string_view title) {
  for (const Post& post : posts) {
    if (post.title == title) return post.social;
  }
  return SocialPosts{"missing", ""};
}

TEST(PostCacheWatch, ASettledSiteSeesEveryChangeThroughTheWatch) {
  const Path site = make_site({{kBlog / "a.md", yaml_post("title: A\ndate: 2024-01-01")},
                               {kBlog / "b.md", yaml_post("title: B\ndate: 2024-01-02")},
                               {kBlog / "walk/index.md", yaml_post("title: Walk\ndate: 2024-01-03")},
                               {kBlog / "trip/photo.jpg", "jpg"},
                               {kQueue / "c.md", yaml_post("title: C")},
                               {"content/en/linkedin/queue/hi.md", yaml_post("topic: Hi")}});
  const auto published = [&] { return titles(blog_posts_for_lang(load_site_posts(site), "en").published); };
  const auto queued = [&] { return titles(blog_posts_for_lang(load_site_posts(site), "en").queue); };
  const auto topics = [&] {
    std::vector<std::string> found;
    for (const auto& post : network_posts_for_lang(load_site_posts(site), Network::linkedin, "en").queue)
      found.push_back(post.topic);
    return found;
  };
  const std::string teaser = R"({"linkedin":"L","twitter":"T"})";
  const struct {
    const char* change;
    std::function<void()> make;
    std::function<bool()> seen;
  } changes[] = {
      {"an edit in place, of the same size and time",
       [&] { edit_in_place(site / kBlog / "a.md", yaml_post("title: Z\ndate: 2024-01-01")); },
       [&] { return published() == std::vector<std::string>{"Walk", "B", "Z"}; }},
      {"a rename", [&] { std::filesystem::rename(site / kBlog / "b.md", site / kBlog / "r.md"); },
       [&] { return filenames(blog_posts_for_lang(load_site_posts(site), "en").published) ==
                    std::vector<std::string>{"walk/index.md", "r.md", "a.md"}; }},
      {"a bundle's index, edited in place",
       [&] { edit_in_place(site / kBlog / "walk/index.md", yaml_post("title: Wolk\ndate: 2024-01-03")); },
       [&] { return published().front() == "Wolk"; }},
      {"a folder that becomes a bundle",
       [&] { test::write(site / kBlog / "trip/index.md", yaml_post("title: Trip\ndate: 2024-01-04")); },
       [&] { return published().front() == "Trip"; }},
      {"a new draft", [&] { test::write(site / kQueue / "d.md", yaml_post("title: D")); },
       [&] { return queued() == std::vector<std::string>{"C", "D"}; }},
      {"a draft moved into the blog", [&] { std::filesystem::rename(site / kQueue / "c.md", site / kBlog / "c.md"); },
       [&] { return queued() == std::vector<std::string>{"D"} && published().front() == "C"; }},
      {"a file deleted", [&] { std::filesystem::remove(site / kBlog / "r.md"); },
       [&] { return published() == std::vector<std::string>{"C", "Trip", "Wolk", "Z"}; }},
      {"a teaser that comes", [&] { test::write(site / kQueue / "d.social.json", teaser); },
       [&] { return social_of(blog_posts_for_lang(load_site_posts(site), "en").queue, "D") == SocialPosts{"L", "T"}; }},
      {"a teaser edited in place",
       [&] { edit_in_place(site / kQueue / "d.social.json", R"({"linkedin":"M","twitter":"T"})"); },
       [&] { return social_of(blog_posts_for_lang(load_site_posts(site), "en").queue, "D") == SocialPosts{"M", "T"}; }},
      {"a network post edited in place",
       [&] { edit_in_place(site / "content/en/linkedin/queue/hi.md", yaml_post("topic: Ho")); },
       [&] { return topics() == std::vector<std::string>{"Ho"}; }},
      {"a network folder that comes", [&] { test::write(site / "content/en/x/queue/new.md", yaml_post("topic: New")); },
       [&] { return network_posts_for_lang(load_site_posts(site), Network::x, "en").queue.size() == 1; }},
      // A missing folder is known missing by the one on its way that is: each is looked at again.
      {"a network's folder that comes empty, and then its queue",
       [&] {
         std::filesystem::create_directories(site / "content/en/tiktok");
         ASSERT_EQ(settle(site), 0u);
         test::write(site / "content/en/tiktok/queue/new.md", yaml_post("topic: New"));
       },
       [&] { return network_posts_for_lang(load_site_posts(site), Network::tiktok, "en").queue.size() == 1; }},
      {"the plan", [&] { test::must(plan_schedule_draft(site, "en", "d.md", "2030-01-01T09:00")); },
       [&] { return blog_posts_for_lang(load_site_posts(site), "en").queue.at(0).publish_at == "2030-01-01T09:00"; }},
      {"a file's rights", [&] { std::filesystem::permissions(site / kQueue / "d.md", std::filesystem::perms::none); },
       [&] { return ::geteuid() == 0 || queued().empty(); }},
  };
  for (const auto& [change, make, seen] : changes) {
    ASSERT_EQ(settle(site), 0u) << "before " << change;
    make();
    EXPECT_TRUE(seen()) << change;
  }
}

TEST(PostCacheWatch, FlaggedDraftsAndTheirTeasersApartThroughTheWatch) {
  const Path site = test::make_folder("flagged", {{"posts/x.md", yaml_post("title: X\ndraft: true")},
                                                  {"posts/trip/b/index.md", yaml_post("title: B\ndraft: true")},
                                                  {".inkharbour/teasers/posts/trip/b/", ""}});
  test::must(save_project_config(flag_config(), site));
  const auto drafts = [&] { return blog_posts_for_lang(load_site_posts(site), "en").queue; };
  const std::string teaser = R"({"linkedin":"L","twitter":"T"})";
  const struct {
    const char* change;
    std::function<void()> make;
    std::function<bool()> seen;
  } changes[] = {
      {"a flag set in place", [&] { edit_in_place(site / "posts/x.md", yaml_post("title: X\ndraft: nope")); },
       [&] { return titles(drafts()) == std::vector<std::string>{"B"}; }},
      {"a bundle's teaser apart that comes",
       [&] { test::write(site / ".inkharbour/teasers/posts/trip/b/index.social.json", teaser); },
       [&] { return social_of(drafts(), "B") == SocialPosts{"L", "T"}; }},
      {"a bundle's teaser apart edited in place",
       [&] {
         edit_in_place(site / ".inkharbour/teasers/posts/trip/b/index.social.json", R"({"linkedin":"M","twitter":"T"})");
       },
       [&] { return social_of(drafts(), "B") == SocialPosts{"M", "T"}; }},
      {"a draft in a new section, with a teaser apart",
       [&] {
         test::write(site / "posts/walk/y.md", yaml_post("title: Y\ndraft: true"));
         test::write(site / ".inkharbour/teasers/posts/walk/y.social.json", teaser);
       },
       [&] { return social_of(drafts(), "Y") == SocialPosts{"L", "T"}; }},
  };
  for (const auto& [change, make, seen] : changes) {
    ASSERT_EQ(settle(site), 0u) << "before " << change;
    make();
    EXPECT_TRUE(seen()) << change;
  }
}

/// Each list's records as a first load of a copy of the site reads them, and as the site's cache gives
/// them, their paths below the site.
struct AsRead {
  std::vector<Post> queued, published;
  std::vector<NetworkPost> network;
  bool operator==(const AsRead&) const = default;
};

AsRead as_read(const SitePosts& posts, const Path& site) {
  AsRead found;
  const auto below = [&](auto record) {
    record.path = record.path.lexically_relative(site);
    return record;
  };
  for (const Post* post : each_queued_blog_post(posts)) found.queued.push_back(below(*post));
  for (const Post* post : each_published_blog_post(posts)) found.published.push_back(below(*post));
  for (const NetworkPost* post : each_network_post(posts)) found.network.push_back(below(*post));
  return found;
}

std::string numbered(std::string_view stem, int number, std::string_view extension) {
  return std::string(stem).append(std::to_string(number)).append(extension);
}

AsRead read_afresh(const Path& site) {
  static int copies = 0;
  const Path copy = site.parent_path() / ("fresh-" + std::to_string(++copies));
  std::filesystem::copy(site, copy, std::filesystem::copy_options::recursive);
  return as_read(load_site_posts(copy), copy);
}

// Where the watch heard only of some files of a folder, only those are stamped and read again: the rest
// of the folder is as the last load took it, and the load gives what a first one gives.
TEST(PostCacheWatch, AFolderIsLookedAtOnlyForTheFilesTheWatchHeardOf) {
  const std::string teaser = R"({"linkedin":"L","twitter":"T"})";
  const Path site = make_site({{kBlog / "a.md", yaml_post("title: A\ndate: 2024-01-01")},
                               {kBlog / "b.md", yaml_post("title: B\ndate: 2024-01-02")},
                               {kBlog / "c.md", yaml_post("title: C\ndate: 2024-01-03")},
                               {kBlog / "walk/index.md", yaml_post("title: Walk\ndate: 2024-01-04")},
                               {kQueue / "d.md", yaml_post("title: D")},
                               {kQueue / "e.md", yaml_post("title: E")},
                               {"content/en/linkedin/queue/hi.md", yaml_post("topic: Hi")},
                               {"content/en/linkedin/queue/ho.md", yaml_post("topic: Ho")}});
  const auto replace = [](const Path& file, std::string_view text) { test::must(platform::write_file(file, text)); };
  test::PassingTime time;
  const struct {
    const char* change;
    std::function<void()> make;
    size_t stamped;  ///< Of the files the watch heard of.
  } changes[] = {
      {"two files of one folder edited in place",
       [&] {
         edit_in_place(site / kBlog / "a.md", yaml_post("title: Z\ndate: 2024-01-01"));
         edit_in_place(site / kBlog / "c.md", yaml_post("title: Y\ndate: 2024-01-03"));
       },
       2},
      {"a rename within the folder", [&] { std::filesystem::rename(site / kBlog / "b.md", site / kBlog / "f.md"); }, 1},
      {"a file replaced by a rename over it",
       [&] { replace(site / kBlog / "f.md", yaml_post("title: F\ndate: 2023-12-31")); }, 1},
      {"a file renamed over another",
       [&] { std::filesystem::rename(site / kQueue / "e.md", site / kQueue / "d.md"); }, 1},
      {"a file deleted and made again",
       [&] {
         std::filesystem::remove(site / kBlog / "c.md");
         test::write(site / kBlog / "c.md", yaml_post("title: X\ndate: 2024-02-01"));
       },
       1},
      {"a teaser that comes", [&] { test::write(site / kQueue / "d.social.json", teaser); }, 1},
      {"a new draft with its teaser, and a file that is no post",
       [&] {
         test::write(site / kQueue / "g.md", yaml_post("title: G"));
         test::write(site / kQueue / "g.social.json", teaser);
         test::write(site / kQueue / "notes.txt", "notes");
       },
       1},
      {"a teaser that goes", [&] { std::filesystem::remove(site / kQueue / "d.social.json"); }, 1},
      {"the plan",
       [&] {
         test::must(plan_schedule_draft(site, "en", "d.md", "2030-01-01T09:00"));
         time.pass(std::chrono::milliseconds(2200));  // Then the next lists are made with the same plan.
       },
       0},
      {"a scheduled draft edited", [&] { edit_in_place(site / kQueue / "d.md", yaml_post("title: Dee")); }, 1},
      {"a bundle's index edited, in the bundle's folder",
       [&] { edit_in_place(site / kBlog / "walk/index.md", yaml_post("title: Wolk\ndate: 2024-01-04")); }, 4},
      {"a file that becomes a folder",
       [&] {
         std::filesystem::remove(site / kBlog / "a.md");
         test::write(site / kBlog / "a.md/index.md", yaml_post("title: Bundled\ndate: 2024-03-01"));
       },
       4},
      {"network posts edited, added and deleted",
       [&] {
         edit_in_place(site / "content/en/linkedin/queue/hi.md", yaml_post("topic: Hey"));
         test::write(site / "content/en/linkedin/queue/new.md", yaml_post("topic: New"));
         std::filesystem::remove(site / "content/en/linkedin/queue/ho.md");
       },
       2},
      // Beyond a few names, what they are now is found in one listing of the folder.
      {"many new drafts written whole, a third of them with teasers",
       [&] {
         for (int i = 0; i < 80; ++i) {
           test::write(site / kQueue / numbered("n", i, ".md"), yaml_post("title: N" + std::to_string(i)));
           if (i % 3 == 0) test::write(site / kQueue / numbered("n", i, ".social.json"), teaser);
         }
       },
       80},
      {"many notes that are no posts, and a draft edited in place",
       [&] {
         for (int i = 0; i < 60; ++i) test::write(site / kQueue / numbered("note-", i, ".txt"), "notes");
         edit_in_place(site / kQueue / "g.md", yaml_post("title: Gee"));
       },
       1},
      {"many teasers that come and go beside drafts that stay",
       [&] {
         for (int i = 0; i < 80; ++i) {
           const Path file = site / kQueue / numbered("n", i, ".social.json");
           i % 3 == 0 ? std::filesystem::remove(file) : (test::write(file, teaser), true);
         }
       },
       80},
      {"many drafts deleted with their teasers",
       [&] {
         for (int i = 0; i < 80; ++i) {
           std::filesystem::remove(site / kQueue / numbered("n", i, ".md"));
           std::filesystem::remove(site / kQueue / numbered("n", i, ".social.json"));
         }
       },
       0},
  };
  for (const auto& [change, make, stamped] : changes) {
    ASSERT_EQ(settle(site), 0u) << "before " << change;
    make();
    EXPECT_EQ(as_read(load_site_posts(site), site), read_afresh(site)) << change;
    EXPECT_EQ(last_post_cache_look(site).stamped, stamped) << change;
  }
  // A link among many names heard of: the folder is listed afresh, and stamped whole from then on.
  ASSERT_EQ(settle(site), 0u);
  test::write(site / "shared/linked.md", yaml_post("title: Linked"));
  ASSERT_EQ(settle(site), 0u);
  for (int i = 0; i < 60; ++i) test::write(site / kQueue / numbered("more-", i, ".txt"), "notes");
  std::filesystem::create_symlink(site / "shared/linked.md", site / kQueue / "linked.md");
  EXPECT_EQ(as_read(load_site_posts(site), site), read_afresh(site));
  EXPECT_GT(settle(site), 0u);
}

/// The names whose kinds or stamps are asked of the disk while it lives.
class LookedAt : public platform::Disk {
 public:
  int stat(int folder, const char* path, struct stat* status, int flags) override {
    {
      std::lock_guard lock(mutex_);
      names_.push_back(platform::file_name_of(Path(path)));
    }
    return Disk::stat(folder, path, status, flags);
  }
  size_t count(std::string_view name) {
    std::lock_guard lock(mutex_);
    return std::ranges::count(names_, name);
  }
  size_t count_if(const std::function<bool(const std::string&)>& which) {
    std::lock_guard lock(mutex_);
    return std::ranges::count_if(names_, which);
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> names_;
  platform::ScopedDisk installed_{*this};
};

// Files written whole through temporary files, and posts deleted or renamed: a name whose last change the
// watch heard removed it is taken as gone without a look, a file looked at is stamped by that look, and a
// new post's teaser beside it is known from the folder's last listing unless the watch heard of its name.
TEST(PostCacheWatch, ANameLastHeardRemovedIsTakenAsGoneWithoutALook) {
  const std::string teaser = R"({"linkedin":"L","twitter":"T"})";
  const Path site = make_site({{kQueue / "a.md", yaml_post("title: A")},
                               {kQueue / "b.md", yaml_post("title: B")},
                               {kQueue / "c.md", yaml_post("title: C")},
                               {kQueue / "new.social.json", teaser},
                               {kBlog / "x.md", yaml_post("title: X\ndate: 2024-01-01")}});
  const auto is_temporary = [](const std::string& name) { return name.ends_with(".tmp"); };
  const struct {
    const char* change;
    std::function<void()> make;
    std::vector<std::string> looked_at_once, not_looked_at;
  } changes[] = {
      {"new posts written whole, one with a teaser that was there before it, and a post deleted",
       [&] {
         test::must(platform::write_file(site / kQueue / "new.md", yaml_post("title: New")));
         test::must(platform::write_file(site / kQueue / "other.md", yaml_post("title: Other")));
         std::filesystem::remove(site / kQueue / "b.md");
       },
       {"new.md", "other.md"},
       {"b.md", "other.social.json"}},
      {"a post renamed", [&] { std::filesystem::rename(site / kQueue / "a.md", site / kQueue / "renamed.md"); },
       {"renamed.md"}, {"a.md", "renamed.social.json"}},
      {"a post deleted and written again", [&] {
         std::filesystem::remove(site / kQueue / "c.md");
         test::write(site / kQueue / "c.md", yaml_post("title: C again"));
       },
       {"c.md"}, {}},
      {"a teaser that goes, and then its post",
       [&] {
         std::filesystem::remove(site / kQueue / "new.social.json");
         ASSERT_EQ(settle(site), 0u);
         std::filesystem::remove(site / kQueue / "new.md");
       },
       {}, {"new.md", "new.social.json"}},
      {"the post back without its teaser", [&] { test::must(platform::write_file(site / kQueue / "new.md", yaml_post("title: Back"))); },
       {"new.md"}, {"new.social.json"}},
      {"a teaser that comes, and then its post",
       [&] {
         test::must(platform::write_file(site / kQueue / "late.social.json", teaser));
         ASSERT_EQ(settle(site), 0u);
         test::must(platform::write_file(site / kQueue / "late.md", yaml_post("title: Late")));
       },
       {"late.md"}, {}},
  };
  for (const auto& [change, make, looked_at_once, not_looked_at] : changes) {
    ASSERT_EQ(settle(site), 0u) << "before " << change;
    make();
    std::optional<LookedAt> looked(std::in_place);
    const AsRead loaded = as_read(load_site_posts(site), site);
    for (const auto& name : looked_at_once) EXPECT_EQ(looked->count(name), 1u) << change << ": " << name;
    for (const auto& name : not_looked_at) EXPECT_EQ(looked->count(name), 0u) << change << ": " << name;
    EXPECT_EQ(looked->count_if(is_temporary), 0u) << change;
    looked.reset();
    EXPECT_EQ(loaded, read_afresh(site)) << change;
  }
}

// After a change to a few of a folder's posts, its list is the last one with those posts taken out and put
// in their places: in place where nothing but the cache holds the last snapshot, and in a copy where
// someone still does, whose snapshot stays as it was.
TEST(PostCacheWatch, AChangedListIsTheOneAFreshLoadGivesWhoeverHoldsTheLast) {
  for (const bool held : {false, true}) {
    test::Files files;
    for (int day = 10; day < 30; day += 2) {
      files.emplace_back(kBlog / numbered("p", day, ".md"), yaml_post("title: P" + std::to_string(day) + "\ndate: 2024-01-" + std::to_string(day)));
    }
    for (const char* name : {"q1", "q2", "q3", "q4"}) files.emplace_back(kQueue / (std::string(name) + ".md"), yaml_post(std::string("title: ") + name));
    const Path site = make_site(files);
    test::must(plan_schedule_draft(site, "en", "q2.md", "2030-01-01T09:00"));
    // A plan written in the last tick is read again at every load, and with it every list.
    test::PassingTime time;
    time.pass(std::chrono::milliseconds(2200));
    const auto post = [&](std::string_view name, std::string_view day) {
      test::must(platform::write_file(site / kBlog / name, yaml_post("title: " + std::string(name) + "\ndate: 2024-01-" + std::string(day))));
    };
    const struct {
      const char* change;
      std::function<void()> make;
    } changes[] = {
        {"the last post dated first", [&] { post("p10.md", "31"); }},
        {"new posts first, between two and last", [&] {
           post("n1.md", "30");
           post("n2.md", "15");
           post("n3.md", "01");
         }},
        {"the first post gone, a new one last", [&] {
           std::filesystem::remove(site / kBlog / "p10.md");
           post("n4.md", "02");
         }},
        {"posts of one day, new and old", [&] {
           post("a-same.md", "20");
           post("z-same.md", "20");
           post("p22.md", "20");
         }},
        {"a rename", [&] { std::filesystem::rename(site / kBlog / "p24.md", site / kBlog / "moved.md"); }},
        {"every other post gone", [&] {
           for (int day = 12; day < 30; day += 4) std::filesystem::remove(site / kBlog / numbered("p", day, ".md"));
         }},
        {"a scheduled draft gone, and then back", [&] {
           std::filesystem::remove(site / kQueue / "q2.md");
           ASSERT_EQ(settle(site), 0u);
           test::must(platform::write_file(site / kQueue / "q2.md", yaml_post("title: q2 again")));
         }},
        {"a draft edited, and a new one", [&] {
           edit_in_place(site / kQueue / "q1.md", yaml_post("title: Q1"));
           test::must(platform::write_file(site / kQueue / "q0.md", yaml_post("title: q0")));
         }},
    };
    for (const auto& [change, make] : changes) {
      ASSERT_EQ(settle(site), 0u) << "before " << change;
      std::shared_ptr<const SitePosts> last = held ? load_shared_site_posts(site) : nullptr;
      const std::optional<AsRead> was = last ? std::optional(as_read(*last, site)) : std::nullopt;
      make();
      EXPECT_EQ(as_read(*load_shared_site_posts(site), site), read_afresh(site)) << change << (held ? ", held" : "");
      if (last) {
        EXPECT_EQ(as_read(*last, site), *was) << change;
      }
    }
  }
}

/// Runs `at_look` once, at the first look at the kind of the entry `name`, before the look is made and
/// in its place where it gives an error; every call then goes on to `next`.
class AtLook : public platform::Disk {
 public:
  AtLook(std::string name, std::function<int()> at_look, platform::Disk& next)
      : name_(std::move(name)), at_look_(std::move(at_look)), next_(next) {}

  int stat(int folder, const char* path, struct stat* status, int flags) override {
    if (flags == AT_SYMLINK_NOFOLLOW && path == name_ && !done_.exchange(true)) {
      if (const int error = at_look_()) {
        errno = error;
        return -1;
      }
    }
    return next_.stat(folder, path, status, flags);
  }
  bool done() const { return done_; }

 private:
  const std::string name_;
  const std::function<int()> at_look_;
  platform::Disk& next_;
  std::atomic<bool> done_ = false;
  platform::ScopedDisk installed_{*this};
};

// Many names heard at once in a large folder are each looked at by itself, the looks shared among
// threads: each is looked at once, and what a look finds (a file gone or become a folder since it was
// heard of, a link, no answer) is taken as when they are few.
TEST(PostCacheWatch, ManyNamesHeardAtOnceInALargeFolderAreEachLookedAtOnce) {
  const std::string teaser = R"({"linkedin":"L","twitter":"T"})";
  test::Files files{{(kBlog / "x.md").string(), yaml_post("title: X\ndate: 2024-01-01")}};
  for (int i = 0; i < 300; ++i) files.emplace_back((kQueue / numbered("d", i, ".md")).string(), yaml_post("title: D"));
  const Path site = make_site(files);
  const auto write_drafts = [&](const std::string& stem, int count) {
    const std::string text = yaml_post("title: " + stem);
    std::vector<platform::FileWrite> writes;
    for (int i = 0; i < count; ++i) writes.push_back({site / kQueue / numbered(stem, i, ".md"), text});
    for (const auto& written : platform::write_files(writes)) test::must(written);
  };
  const auto gone = [&](const std::string& name) {
    return [&, name] {
      std::filesystem::remove(site / kQueue / name);
      return 0;
    };
  };
  const struct {
    const char* change;
    std::function<void()> make;
    std::string stem;  ///< Of the new drafts, each looked at once where `stamped` is given.
    int count;
    std::optional<std::pair<std::string, std::function<int()>>> at_look;
    /// The files stamped; none where the folder is listed and stamped whole.
    std::optional<size_t> stamped;
  } changes[] = {
      {"new drafts written whole", [&] { write_drafts("n", 120); }, "n", 120, std::nullopt, 120},
      {"new drafts written whole, a third beside teasers that were there before",
       [&] {
         for (int i = 0; i < 120; i += 3) test::write(site / kQueue / numbered("t", i, ".social.json"), teaser);
         ASSERT_EQ(settle(site), 0u);
         write_drafts("t", 120);
       },
       "t", 120, std::nullopt, 120},
      {"new drafts, one of them removed just before its look", [&] { write_drafts("r", 100); }, "r", 100,
       std::pair("r70.md", gone("r70.md")), 99},
      {"new drafts, one of them become a folder just before its look", [&] { write_drafts("f", 100); }, "f", 100,
       std::pair("f50.md",
                 [&, remove = gone("f50.md")] {
                   remove();
                   std::filesystem::create_directory(site / kQueue / "f50.md");
                   return 0;
                 }),
       std::nullopt},
      {"drafts written again, one of which the system cannot tell the kind of", [&] { write_drafts("d", 100); }, "d",
       100, std::pair("d50.md", [] { return EIO; }), std::nullopt},
      {"new drafts and a link among them",
       [&] {
         write_drafts("l", 100);
         std::filesystem::create_symlink(site / kQueue / "d1.md", site / kQueue / "l-linked.md");
       },
       "l", 100, std::nullopt, std::nullopt},
  };
  for (const auto& [change, make, stem, count, at_look, stamped] : changes) {
    ASSERT_EQ(settle(site), 0u) << "before " << change;
    make();
    std::optional<LookedAt> asked(std::in_place);
    std::optional<AtLook> racing;
    if (at_look) racing.emplace(at_look->first, at_look->second, *asked);
    const AsRead loaded = as_read(load_site_posts(site), site);
    EXPECT_TRUE(!racing || racing->done()) << change;
    racing.reset();
    if (stamped) {
      for (int i = 0; i < count; ++i) EXPECT_EQ(asked->count(numbered(stem, i, ".md")), 1u) << change << ": " << i;
      EXPECT_EQ(last_post_cache_look(site).stamped, *stamped) << change;
    } else {
      EXPECT_GT(last_post_cache_look(site).stamped, 300u) << change;
    }
    EXPECT_EQ(asked->count_if([](const std::string& name) { return name.ends_with(".tmp"); }), 0u) << change;
    asked.reset();
    EXPECT_EQ(loaded, read_afresh(site)) << change;
  }
}

// A load that looked only at the files the watch heard of keeps the folder's watches as they were, with
// no new look at the folders: a change to a folder itself, or to one on its way, right after such a
// load must still be seen at the next.
TEST(PostCacheWatch, AFolderChangedRightAfterALoadOfAFewOfItsFilesIsSeen) {
  const Path site = make_site({{kBlog / "a.md", yaml_post("title: A\ndate: 2024-01-01")},
                               {kBlog / "b.md", yaml_post("title: B\ndate: 2024-01-02")},
                               {kQueue / "c.md", yaml_post("title: C")}});
  const struct {
    const char* change;
    std::function<void()> make;
  } changes[] = {
      {"the folder put aside and another put in its place",
       [&] {
         std::filesystem::rename(site / kBlog, site / "content/en/old-blog");
         test::write(site / kBlog / "x.md", yaml_post("title: X\ndate: 2024-02-01"));
       }},
      {"a folder on its way put aside and another put in its place",
       [&] {
         std::filesystem::rename(site / "content/en", site / "content/old-en");
         test::write(site / kBlog / "y.md", yaml_post("title: Y\ndate: 2024-02-02"));
         test::write(site / kQueue / "z.md", yaml_post("title: Z"));
       }},
      {"the folder removed", [&] { std::filesystem::remove_all(site / kQueue); }},
      {"a new bundle", [&] { test::write(site / kBlog / "walk/index.md", yaml_post("title: W\ndate: 2024-02-03")); }},
      {"a folder below it removed", [&] { std::filesystem::remove_all(site / kBlog / "walk"); }},
  };
  int edits = 0;
  for (const auto& [change, make] : changes) {
    ASSERT_EQ(settle(site), 0u) << "before " << change;
    // Heard of one file alone, the load looks at that file and no other.
    const Path first = site / kBlog / filenames(blog_posts_for_lang(load_site_posts(site), "en").published).back();
    test::write(first, yaml_post("title: Edit " + std::to_string(++edits) + "\ndate: 2020-01-01"));
    ASSERT_EQ(as_read(load_site_posts(site), site), read_afresh(site)) << change;
    ASSERT_EQ(last_post_cache_look(site).stamped, 1u) << change;
    make();
    EXPECT_EQ(as_read(load_site_posts(site), site), read_afresh(site)) << change;
  }
}

// A post already of several names that is given one more in a folder the watch hears: that folder too is
// stamped at every load from then on, a write through another name being heard in none of its watches.
TEST(PostCacheWatch, AFolderLookedAtForAPostOfSeveralNamesIsStampedFromThenOn) {
  const Path elsewhere = test::make_folder("elsewhere-third-name", {{"c.md", yaml_post("title: C")}});
  const Path site = make_site({{kBlog / "a.md", yaml_post("title: A\ndate: 2024-01-01")}});
  std::filesystem::create_directories(site / kQueue);
  std::filesystem::create_hard_link(elsewhere / "c.md", site / kQueue / "c.md");
  const auto published = [&] { return titles(blog_posts_for_lang(load_site_posts(site), "en").published); };
  for (int load = 0; load < 3; ++load) ASSERT_THAT(published(), ElementsAre("A"));
  std::filesystem::create_hard_link(elsewhere / "c.md", site / kBlog / "c.md");
  ASSERT_THAT(published(), ElementsAre("C", "A"));
  edit_in_place(elsewhere / "c.md", yaml_post("title: Changed\ndate: 2024-01-02"));
  EXPECT_THAT(published(), ElementsAre("Changed", "A"));
}

// Where a change could go unheard, the folder's files are stamped at every load, as before there was a
// watch: a link whose target may change, a file with a second name elsewhere, and changes that came
// faster than they were taken.
TEST(PostCacheWatch, WhatAWatchMayNotHearIsStampedAtEveryLoad) {
  const Path elsewhere = test::make_folder("elsewhere", {{"second.md", yaml_post("title: S\ndate: 2024-01-05")}});
  const Path site = make_site({{kBlog / "a.md", yaml_post("title: A\ndate: 2024-01-01")},
                               {kQueue / "c.md", yaml_post("title: C")},
                               {"shared/linked.md", yaml_post("topic: Linked")},
                               {"content/en/x/queue/", ""}});
  std::filesystem::create_symlink(site / "shared/linked.md", site / "content/en/x/queue/linked.md");
  std::filesystem::create_hard_link(elsewhere / "second.md", site / kBlog / "second.md");
  const auto x_topic = [&] { return network_posts_for_lang(load_site_posts(site), Network::x, "en").queue.at(0).topic; };
  ASSERT_EQ(x_topic(), "Linked");
  EXPECT_GT(settle(site), 0u);

  edit_in_place(site / "shared/linked.md", yaml_post("topic: Moved"));
  EXPECT_EQ(x_topic(), "Moved");
  edit_in_place(elsewhere / "second.md", yaml_post("title: T\ndate: 2024-01-05"));
  EXPECT_THAT(titles(blog_posts_for_lang(load_site_posts(site), "en").published), ElementsAre("T", "A"));
}

// A post given a second name in another of the site's post folders while the site is settled: a write
// through that name is heard only there, and the post must still show it, whether the write comes at
// once or at a later load.
TEST(PostCacheWatch, APostGivenASecondNameInAnotherPostFolderShowsWritesThroughIt) {
  const Path site = make_site({{kBlog / "a.md", yaml_post("title: A\ndate: 2024-01-01")},
                               {kBlog / "b.md", yaml_post("title: B\ndate: 2024-01-02")},
                               {kQueue / "c.md", yaml_post("title: C")}});
  const auto published = [&] { return titles(blog_posts_for_lang(load_site_posts(site), "en").published); };
  ASSERT_EQ(settle(site), 0u);
  std::filesystem::create_hard_link(site / kBlog / "a.md", site / kQueue / "a.md");
  ASSERT_THAT(published(), ElementsAre("B", "A"));
  edit_in_place(site / kQueue / "a.md", yaml_post("title: Z\ndate: 2024-01-01"));
  EXPECT_THAT(published(), ElementsAre("B", "Z"));

  std::filesystem::remove(site / kQueue / "a.md");
  ASSERT_EQ(settle(site), 0u);
  std::filesystem::create_hard_link(site / kBlog / "b.md", site / kQueue / "b.md");
  edit_in_place(site / kQueue / "b.md", yaml_post("title: Y\ndate: 2024-01-02"));
  EXPECT_THAT(published(), ElementsAre("Y", "Z"));
}

TEST(PostCacheWatch, ChangesThatCameFasterThanTheyWereTakenAreAllSeen) {
  const Path site = make_site({{kBlog / "a.md", yaml_post("title: A\ndate: 2024-01-01")},
                               {kQueue / "c.md", yaml_post("title: C")}});
  ASSERT_EQ(settle(site), 0u);
  // More changes in the queue than the system keeps, and then an edit in the blog that it drops.
  size_t kept = 16384;
  std::ifstream("/proc/sys/fs/inotify/max_queued_events") >> kept;
  std::ofstream one(site / kQueue / "one.txt"), two(site / kQueue / "two.txt");
  for (size_t change = 0; change <= kept; ++change) {
    (change % 2 ? one : two) << 'x' << std::flush;
  }
  edit_in_place(site / kBlog / "a.md", yaml_post("title: Z\ndate: 2024-01-01"));
  EXPECT_THAT(titles(blog_posts_for_lang(load_site_posts(site), "en").published), ElementsAre("Z"));
}

// A process that keeps a site current (an assistant's server) reads each change as the watch hears it,
// before any load asks; the next load then gives what a first load of the site gives. Once it stops,
// a change waits for the next load again.
TEST(PostCacheWatch, ASiteKeptCurrentIsReadAsItChanges) {
  const Path site = make_site({{kBlog / "a.md", yaml_post("title: A\ndate: 2024-01-01")},
                               {kQueue / "c.md", yaml_post("title: C")},
                               {"content/en/linkedin/queue/hi.md", yaml_post("topic: Hi")}});
  std::mutex mutex;
  std::condition_variable given;
  std::shared_ptr<const SitePosts> ahead;
  std::optional<SitePostsKeptCurrent> kept(std::in_place, [&](const std::shared_ptr<const SitePosts>& posts) {
    std::lock_guard lock(mutex);
    ahead = posts;
    given.notify_all();
  });
  ASSERT_EQ(settle(site), 0u);
  const auto queued = [](const SitePosts& posts) { return titles(blog_posts_for_lang(posts, "en").queue); };
  const auto published = [](const SitePosts& posts) { return titles(blog_posts_for_lang(posts, "en").published); };
  const struct {
    const char* change;
    std::function<void()> make;
    std::function<bool(const SitePosts&)> seen;
  } changes[] = {
      {"a new draft", [&] { test::write(site / kQueue / "d.md", yaml_post("title: D")); },
       [&](const SitePosts& posts) { return queued(posts) == std::vector<std::string>{"C", "D"}; }},
      {"an edit in place, of the same size and time",
       [&] { edit_in_place(site / kBlog / "a.md", yaml_post("title: Z\ndate: 2024-01-01")); },
       [&](const SitePosts& posts) { return published(posts) == std::vector<std::string>{"Z"}; }},
      {"a draft moved into the blog", [&] { std::filesystem::rename(site / kQueue / "c.md", site / kBlog / "c.md"); },
       [&](const SitePosts& posts) {
         return queued(posts) == std::vector<std::string>{"D"} && published(posts).front() == "C";
       }},
      {"a file deleted", [&] { std::filesystem::remove(site / kBlog / "a.md"); },
       [&](const SitePosts& posts) { return published(posts) == std::vector<std::string>{"C"}; }},
      {"a network post", [&] { test::write(site / "content/en/linkedin/queue/ho.md", yaml_post("topic: Ho")); },
       [&](const SitePosts& posts) { return network_posts_for_lang(posts, Network::linkedin, "en").queue.size() == 2; }},
  };
  for (const auto& [change, make, seen] : changes) {
    make();
    {
      std::unique_lock lock(mutex);
      EXPECT_TRUE(given.wait_for(lock, std::chrono::seconds(10), [&] { return ahead && seen(*ahead); })) << change;
    }
    EXPECT_EQ(as_read(load_site_posts(site), site), read_afresh(site)) << change;
  }

  kept.reset();
  ASSERT_EQ(settle(site), 0u);
  test::write(site / kQueue / "e.md", yaml_post("title: E"));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_THAT(queued(load_site_posts(site)), ElementsAre("D", "E"));
  EXPECT_EQ(last_post_cache_look(site).read, 1u);
}

}  // namespace
}  // namespace inkharbour
