/*
 * Builds small sites on disk, loads them with load_site_posts and compares the lists that come
 * out. A load sorts posts by language into a queue and a published list, for the blog and for each
 * network, and joins in teasers and plan entries kept outside the post. The cases cover how
 * folders, flags, suffixes and links decide where a post goes, what stands in for missing or
 * damaged fields, and how posts are ordered. The last test needs no disk: it fills a SitePosts by
 * hand and goes through it with the each_ functions.
 */
#include "src/posts/posts.h"

#include <fmt/core.h>

#include "tests/support/sites.h"

namespace inkharbour {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(LoadSitePosts, ReadsEveryFieldOfABlogPost) {
  const std::string text =
      "+++\ntitle = \"Hello\"\nsummary = \"In short\"\ndate = 2024-05-01\ntime = \"09:30\"\ntags = [\"a\", \"b\"]\n+++\n\nBody\n";
  const Path site = make_site({{"content/en/blog/hello.md", text},
                               {"content/en/blog/hello.social.json", R"({"linkedin":"L","twitter":"T"})"}});

  const auto posts = blog_posts_for_lang(load_site_posts(site), "en");

  // With no description in the front matter, the summary takes its place. The separate date and
  // time are joined into one moment, 2024-05-01T09:30, while date keeps the day alone. The content
  // is the file's whole text, and body() leaves out the front matter and the blank line after it.
  const Post expected{.path = site / "content/en/blog/hello.md",
                      .filename = "hello.md",
                      .title = "Hello",
                      .description = "In short",
                      .date = "2024-05-01",
                      .lang = "en",
                      .status = "published",
                      .tags = {"a", "b"},
                      .content = text,
                      .social = SocialPosts{"L", "T"},
                      .moment = parse_post_date("2024-05-01T09:30")};
  ASSERT_THAT(posts.published, ElementsAre(expected));
  EXPECT_EQ(posts.published[0].body(), "Body\n");
}

TEST(LoadSitePosts, LeavesOutWhatLinksOutOfTheSite) {
  namespace fs = std::filesystem;
  const Path outside = test::make_folder("outside", {{"diary.md", yaml_post("title: Diary")},
                                                     {"trip/index.md", yaml_post("title: Trip")},
                                                     {"drafts/secret.md", yaml_post("title: Secret")}});
  const Path site = make_site({{"content/en/blog/in.md", yaml_post("title: In")},
                               {"content/en/blog/notes/index.md", yaml_post("title: Notes")},
                               {"content/en/linkedin/queue/hi.md", "Hi"}});
  const Path blog = site / "content/en/blog";
  // Links of every kind the loader meets: a post, a bundle folder, a translation within a bundle,
  // the queue folder itself, a network post and, below, a teaser file. Only again.md leads to a
  // file within the site.
  fs::create_symlink(outside / "diary.md", blog / "diary.md");
  fs::create_symlink(outside / "trip", blog / "trip");
  fs::create_symlink(outside / "diary.md", blog / "notes/index.fr.md");
  fs::create_symlink("in.md", blog / "again.md");
  fs::create_symlink(outside / "drafts", site / "content/en/queue");
  fs::create_symlink(outside / "diary.md", site / "content/en/linkedin/queue/diary.md");
  test::write(outside / "teasers.json", R"({"linkedin": "L", "twitter": "T"})");
  fs::create_symlink(outside / "teasers.json", blog / "in.social.json");

  const auto posts = load_site_posts(site);
  const auto [queue, published] = blog_posts_for_lang(posts, "en");
  EXPECT_THAT(filenames(published), ElementsAre("again.md", "in.md", "notes/index.md"));
  // Entry 1 is in.md. The post is kept, but its teasers are not read, because their link leads out
  // of the site.
  EXPECT_EQ(published[1].social, std::nullopt);
  // The whole queue folder is a link that leads out, and no settings name it yet, so it counts as
  // empty.
  EXPECT_THAT(queue, IsEmpty());
  EXPECT_THAT(filenames(network_posts_for_lang(posts, Network::linkedin, "en").queue), ElementsAre("hi.md"));

  // A folder that the settings name may be a link: the user chose where it leads.
  test::must(
      save_project_config({.content_paths = ContentPaths{{{"en", {"content/en/queue", "content/en/blog"}}}},
                           .preset = Preset::inkharbour},
                          site));
  // The link is the same as before; the saved settings now name it, and that alone lets secret.md
  // in.
  EXPECT_THAT(filenames(blog_posts_for_lang(load_site_posts(site), "en").queue), ElementsAre("secret.md"));
}

TEST(LoadSitePosts, KeepsDamagedPostsWithFallbacksAndTheirProblem) {
  const Path site =
      make_site({{"content/en/queue/2024-05-01-broken.md", yaml_post("title: [unclosed")},
                 {"content/en/queue/2024-05-01-broken.social.json", "{"},
                 {"content/en/queue/empty.md", yaml_post("title: \"\"\ndescription: [a]\nexcerpt: E")},
                 {"content/en/queue/latin1.md", "caf\xe9"}});

  const auto queue = blog_posts_for_lang(load_site_posts(site), "en").queue;

  ASSERT_THAT(filenames(queue), ElementsAre("2024-05-01-broken.md", "empty.md", "latin1.md"));
  // The title comes from the file name, without the date before it and without the extension.
  EXPECT_EQ(queue[0].title, "broken");
  EXPECT_EQ(queue[0].status, "draft");
  EXPECT_EQ(queue[0].social, std::nullopt);
  EXPECT_EQ(queue[0].problem,
            "Its front matter can't be read: did not find expected ',' or ']' at line 3 column 1.");
  // An empty title that was written down is kept; the file name stands in only where no title can
  // be read. A list is no description, so the excerpt is used, and neither counts as a problem.
  EXPECT_EQ(queue[1].title, "");
  EXPECT_EQ(queue[1].description, "E");
  EXPECT_EQ(queue[1].problem, std::nullopt);
  EXPECT_EQ(queue[2].title, "latin1");
  // No bytes of a file that isn't UTF-8 are passed on: the content is empty and the problem tells
  // why.
  EXPECT_EQ(queue[2].content, "");
  EXPECT_EQ(queue[2].problem, "It isn't UTF-8 text.");
}

TEST(LoadSitePosts, OnAFolderSiteTheListsFollowTheFoldersWhateverTheStatus) {
  // Each status contradicts its folder, so a loader that went by the status would swap the two
  // lists. The status is still reported as written, capital letter included.
  const Path site = make_site({{"content/en/queue/a.md", yaml_post("status: Review")},
                               {"content/en/blog/b.md", yaml_post("status: draft")}});

  const auto [queue, published] = blog_posts_for_lang(load_site_posts(site), "en");

  EXPECT_THAT(queue, ElementsAre(testing::Field(&Post::status, "Review")));
  EXPECT_THAT(published, ElementsAre(testing::Field(&Post::status, "draft")));
}

TEST(LoadSitePosts, OnAFlagSiteTheFrontMatterDecides) {
  // A true flag makes a draft, also as quoted text, and so does status: draft on its own. In d.md
  // the flag and the status disagree, and the flag wins. The second colon in the title of e.md
  // breaks its YAML, so its draft: false can't be relied on.
  const Path site = make_site({{"posts/a.md", yaml_post("draft: true")},
                               {"posts/b.md", yaml_post("draft: \"true\"")},
                               {"posts/c.md", yaml_post("status: draft")},
                               {"posts/d.md", yaml_post("status: review\ndraft: false")},
                               {"posts/e.md", yaml_post("title: Tides: the sequel\ndraft: false")},
                               {"posts/f.md", "---\ntitle: Unclosed\n\nText"},
                               {"posts/g.md", "\xff"},
                               {"content/en/queue/e.md", yaml_post("draft: true")}},
                              flag_config());

  const auto [queue, published] = blog_posts_for_lang(load_site_posts(site), "en");

  // What cannot be read stays among the drafts, where nothing publishes it unseen.
  EXPECT_THAT(filenames(queue), ElementsAre("a.md", "b.md", "c.md", "e.md", "f.md", "g.md"));
  // The e.md in content/en/queue appears in neither list: the settings name the posts folder
  // alone, and a flag site reads no other queue.
  ASSERT_THAT(filenames(published), ElementsAre("d.md"));
  EXPECT_EQ(published[0].status, "published");
}

TEST(LoadSitePosts, LanguagesSharingAFolderAreToldApartBySuffix) {
  const test::Files files{{"p/hello.md", ""},      {"p/hello.fr.md", ""},      {"p/hello.de.md", ""},
                          {"p/trip/index.md", ""}, {"p/trip/index.fr.md", ""}, {"p/trip/photo.jpg", ""}};
  // Each language has its queue folder, its blog folder and its suffix. English has none and so
  // takes the files that no other language claims.
  ProjectConfig config{.content_paths = ContentPaths{{{"en", {"q", "p", ""}}, {"fr", {"q", "p", "fr"}}}}};

  const auto posts = load_site_posts(make_site(files, config));
  // No language has the suffix de, so hello.de.md is an ordinary name and goes to English, while
  // hello.fr.md is left to French.
  EXPECT_THAT(filenames(posts.blog.at("en").published),
              ElementsAre("hello.de.md", "hello.md", "trip/index.md"));
  ASSERT_THAT(filenames(posts.blog.at("fr").published), ElementsAre("hello.fr.md", "trip/index.fr.md"));
  // An index file says nothing about its post, so the title falls back to the name of the bundle's
  // folder.
  EXPECT_EQ(posts.blog.at("fr").published[1].title, "trip");

  // Without a suffix French claims every Markdown file of the folder: three hello files and two
  // index files make five. The photo isn't a post.
  config.content_paths->langs["fr"].suffix = "";
  EXPECT_EQ(load_site_posts(make_site(files, config)).blog.at("fr").published.size(), 5u);
}

TEST(LoadSitePosts, OrdersBlogPostsUndatedFirstThenByDateText) {
  const Path site = make_site({{"content/en/blog/b.md", ""},
                               {"content/en/blog/a.md", ""},
                               {"content/en/blog/c.md", yaml_post("date: 2024-05-02")},
                               {"content/en/blog/d.md", yaml_post("date: 2024-05-10")},
                               {"content/en/blog/a2.md", yaml_post("date: 2024-05-02")}});
  // Undated posts come first, by name. Then the newest date leads, and the two posts of 2024-05-02
  // are again ordered by name, a2.md before c.md.
  EXPECT_THAT(filenames(load_site_posts(site).blog.at("en").published),
              ElementsAre("a.md", "b.md", "d.md", "a2.md", "c.md"));
}

TEST(LoadSitePosts, AJekyllSiteIsReadAsJekyllReadsIt) {
  // The date at the start of a name is the post's date unless the front matter has one: moved.md
  // says 2015 in its name but counts as 2018. A name without a date leaves the post undated, which
  // puts it first.
  const Path site = make_site({{"_posts/2016-05-20-welcome-to-jekyll.md", yaml_post("layout: post")},
                               {"_posts/2017-01-02-second.md", yaml_post("title: Second")},
                               {"_posts/2015-03-04-moved.md", yaml_post("date: 2018-01-01 10:00:00 +0100")},
                               {"_posts/no-date-iOS-notes.md", yaml_post("layout: post")},
                               // The name Jekyll's own new site gives its first post.
                               {"_posts/2016-06-01-new-site.markdown", yaml_post("layout: post")}},
                              {.content_paths = ContentPaths{{{"en", {"_drafts", "_posts"}}}}, .preset = Preset::jekyll});

  const auto published = load_site_posts(site).blog.at("en").published;
  // Newest first, by the date that the name gives where the front matter has none.
  EXPECT_THAT(filenames(published),
              ElementsAre("no-date-iOS-notes.md", "2015-03-04-moved.md", "2017-01-02-second.md",
                          "2016-06-01-new-site.markdown", "2016-05-20-welcome-to-jekyll.md"));
  std::vector<std::string> shown;
  for (const auto& post : published) shown.push_back(post.title + " | " + post.date);
  // A title made from a name has each word capitalised and the rest of it in lower case, so iOS
  // becomes Ios. The date in the name isn't part of the title.
  EXPECT_THAT(shown, ElementsAre("No Date Ios Notes | ", "Moved | 2018-01-01 10:00:00 +0100",
                                 "Second | 2017-01-02", "New Site | 2016-06-01", "Welcome To Jekyll | 2016-05-20"));
}

TEST(LoadSitePosts, OrdersDatesByTheMomentTheyNameWhateverTheirForm) {
  // Sorted as text, newest first, "soon" and "Jul 08 2022" would come before every date that
  // starts with a digit. Sorted by moment, 15 July leads, 10:00 on 8 July comes before the bare
  // day, and "soon", which names no moment, goes last. A post with no date at all still goes
  // first.
  const Path site = make_site({{"blog/a.md", yaml_post("pubDate: 'Jul 08 2022'")},
                               {"blog/b.md", yaml_post("pubDate: 2022-07-15")},
                               {"blog/c.md", yaml_post("pubDate: 2022-07-08T10:00:00Z")},
                               {"blog/d.md", yaml_post("pubDate: soon")},
                               {"blog/e.md", yaml_post("title: E")}},
                              {.content_paths = ContentPaths{{{"en", {"blog", "blog"}}}},
                               .preset = Preset::astro,
                               .drafts = Drafts::flag});
  EXPECT_THAT(filenames(load_site_posts(site).blog.at("en").published),
              ElementsAre("e.md", "b.md", "c.md", "a.md", "d.md"));
}

TEST(LoadSitePosts, AFolderLargeEnoughForSeveralThreadsComesOutWholeAndInOrder) {
  test::Files files;
  std::vector<std::string> titles;
  for (int i = 0; i < 300; ++i) {
    titles.push_back(fmt::format("Post {}", i));
    // The years fall from 2400 to 2101, so newest first is the order of i. By file name 10.md
    // would come before 2.md, so the expected order can't come from the folder listing. Posts
    // lost, doubled or mixed up between threads would show as well.
    files.emplace_back(fmt::format("content/en/blog/{}.md", i),
                       yaml_post(fmt::format("title: Post {}\ndate: {}-01-01", i, 2400 - i)));
  }

  std::vector<std::string> loaded;
  for (const auto& post : blog_posts_for_lang(load_site_posts(make_site(files)), "en").published)
    loaded.push_back(post.title);
  EXPECT_EQ(loaded, titles);
}

TEST(LoadSitePosts, OnlyQueuedPostsTakeTheirPlanEntries) {
  // One file name in five folders, so an entry matched by name alone would end up on the wrong
  // post.
  const Path site = make_site({{"content/en/queue/a.md", ""},
                               {"content/en/blog/a.md", ""},
                               {"content/en/x/queue/a.md", ""},
                               {"content/en/x/published/a.md", ""},
                               {"content/en/tiktok/queue/a.md", ""}});
  test::must(plan_set_draft_entry(site, "en", "a.md", Stage::review, PublishTimeChange{"2026-11-02T09:00"}));
  test::must(plan_schedule_network_post(site, Network::x, "en", "a.md", "2026-11-03T10:00"));

  const auto posts = load_site_posts(site);

  const auto& [queue, published] = blog_posts_for_lang(posts, "en");
  EXPECT_EQ(queue.at(0).stage, Stage::review);
  EXPECT_EQ(queue.at(0).publish_at, "2026-11-02T09:00");
  // The published a.md shares its name with the planned draft but keeps the default stage and has
  // no publishing time.
  EXPECT_EQ(published.at(0).stage, Stage::draft);
  EXPECT_EQ(published.at(0).publish_at, std::nullopt);
  EXPECT_EQ(network_posts_for_lang(posts, Network::x, "en").queue.at(0).publish_at, "2026-11-03T10:00");
  EXPECT_EQ(network_posts_for_lang(posts, Network::x, "en").published.at(0).publish_at, std::nullopt);
  // Entries belong to one network: the time set for X doesn't reach the TikTok post of the same
  // name.
  EXPECT_EQ(network_posts_for_lang(posts, Network::tiktok, "en").queue.at(0).publish_at, std::nullopt);
}

TEST(LoadSitePosts, ReadsNetworkPostsNewestFirst) {
  const std::string folder = "content/en/instagram/queue/";
  const Path site = make_site(
      {{folder + "a.md", yaml_post("date: soon\nurl: example.org\nrepurposed_from: talk\nclip_start: 12.5")},
       {folder + "b.md", yaml_post("date: 2024-05-01T18:00\nurl: HTTPS://Example.org/2")},
       {folder + "c.mdx", yaml_post("date: 2024-05-02\nurl: httpexample.org")},
       {folder + "d.md",
        yaml_post("topic: Clip\ndate: 2024-05-02T09:00\nurl: https://example.org/1\nmedia: a.png, b.png\n"
                  "repurposed_from: talk\nclip_start: \"1e1\"\nclip_end: 42\nhook: Look\nslides: [One]")},
       {folder + "a.png", ""}});

  const auto queue = network_posts_for_lang(load_site_posts(site), Network::instagram, "en").queue;

  // On 2 May the post with a time of 09:00 is newer than the one with the bare day. A date that
  // can't be read goes last.
  ASSERT_THAT(filenames(queue), ElementsAre("d.md", "c.mdx", "b.md", "a.md"));
  EXPECT_EQ(queue[0].topic, "Clip");
  EXPECT_EQ(queue[0].body, "Text.\n");
  EXPECT_EQ(queue[0].url, "https://example.org/1");
  // The media may be written as one text with commas instead of a list.
  EXPECT_THAT(queue[0].media, ElementsAre("a.png", "b.png"));
  // A clip needs both ends. The quoted "1e1" is read as the number 10, which with clip_end gives
  // 10 to 42.
  EXPECT_EQ(queue[0].repurposed, (RepurposeOrigin{"talk", std::pair(10.0, 42.0), "", "Look", {"One"}}));
  EXPECT_EQ(queue[1].repurposed, std::nullopt);
  EXPECT_EQ(queue[1].url, std::nullopt);
  EXPECT_EQ(queue[2].url, "HTTPS://Example.org/2");
  EXPECT_EQ(queue[3].topic, "a.md");
  EXPECT_EQ(queue[3].url, std::nullopt);
  // The clip_start of 12.5 has no clip_end, so the origin is kept without a clip.
  EXPECT_EQ(queue[3].repurposed, RepurposeOrigin{"talk"});
}

TEST(SitePosts, IsGoneThroughLanguageByLanguage) {
  // French is put first on purpose: an order taken from sorted keys would start with English.
  SitePosts posts{.langs = {"fr", "en"}};
  posts.blog["en"] = {{{.filename = "en-q", .tags = {"travel", "food"}}},
                      {{.filename = "en-p", .tags = {"food", ""}}}};
  posts.blog["fr"] = {{{.filename = "fr-q"}}, {{.filename = "fr-p"}}};
  posts.social[Network::linkedin]["en"].queue = {{.filename = "en-linkedin"}};
  posts.social[Network::x]["fr"] = {{{.filename = "fr-x-q"}}, {{.filename = "fr-x-p"}}};
  const auto names = [](const auto& pointers) {
    std::string all;
    for (const auto* post : pointers) all += post->filename + " ";
    return all;
  };

  EXPECT_EQ(names(each_blog_post(posts)), "fr-q fr-p en-q en-p ");
  EXPECT_EQ(names(each_queued_blog_post(posts)), "fr-q en-q ");
  EXPECT_EQ(names(each_published_blog_post(posts)), "fr-p en-p ");
  // Language goes before network here too: the French posts on X come before the English one on
  // LinkedIn, and languages a network lacks add nothing.
  EXPECT_EQ(names(each_network_post(posts)), "fr-x-q fr-x-p en-linkedin ");
  // Tags come queue first, then published, with repeats and empty ones left in. Callers that want
  // a set have to sort that out themselves.
  EXPECT_THAT(each_blog_post_tag(posts.blog["en"]), ElementsAre("travel", "food", "food", ""));
  // A language the site doesn't have gives empty lists, not an error.
  EXPECT_THAT(blog_posts_for_lang(posts, "de").queue, IsEmpty());
}

}  // namespace
}  // namespace inkharbour
