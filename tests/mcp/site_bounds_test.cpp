/*
 * Builds folders and symbolic links in the sandbox, points the tools at them, and checks the exact
 * error text as well as the files on disk. Most tests run on the links that SiteLinks plants
 * before the test body; some then swap a fixture file or folder for another link. A refusal counts
 * for little unless the files outside are compared afterwards, so the tests that try to write end
 * by reading them back. The first test needs no site and passes the folder with each call, while
 * the last reaches one site by several paths and expects a single name for it.
 */
#include <filesystem>

#include "platform/environment.h"
#include "tests/mcp/site_test.h"
#include "tests/support/library_items.h"

namespace test {
namespace {

namespace fs = std::filesystem;
using base::Json;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

TEST(SiteFolders, TheRootAndTheHomeFolderAreRefusedAsSites) {
  const Path home = *platform::home_folder();
  fs::create_directory_symlink(home, sandbox() / "home-link");
  // Each message opens with the folder as the caller spelt it, while the judgement goes by where
  // it leads: a trailing slash stays in the text, and home-link is named by its own path though it
  // is refused for being the home folder.
  const std::pair<std::string, std::string> refused[] = {
      {"/", "/ is the file system's root"},
      {home.string(), home.string() + " is your home folder"},
      {home.string() + "/", home.string() + "/ is your home folder"},
      {(sandbox() / "home-link").string(), (sandbox() / "home-link").string() + " is your home folder"},
  };
  for (const auto& [folder, error] : refused) {
    for (const char* tool : {"queue_post", "list_posts", "project"}) {
      // One set of arguments serves all three tools. It has no lang, which the accepted call below
      // does pass, and the folder's own error must be the one reported all the same.
      const Json arguments = {
          {"project", folder}, {"title", "Fresh"}, {"summary", "New."}, {"body", "Text."}};
      EXPECT_EQ(error_of(call_tool(tool, arguments)),
                error + ", which can't be a site: choose the site's own folder")
          << tool << " " << folder;
    }
  }
  // Twelve calls have been refused by now, four folders by three tools, and none may have left
  // settings, data or content behind in either place.
  for (const char* name : {"inkharbour.yaml", ".inkharbour", "content"}) {
    EXPECT_FALSE(fs::exists(Path("/") / name)) << name;
    EXPECT_FALSE(fs::exists(home / name)) << name;
  }
  // A folder in either is a site.
  const Path site = make_folder("home/blog");
  const auto queued = call_tool(
      "queue_post",
      {{"project", site}, {"lang", "en"}, {"title", "Fresh"}, {"summary", "New."}, {"body", "Text."}});
  // The streamed message is evaluated only when the expectation fails, so error_of is not asked
  // about a success.
  EXPECT_TRUE(queued) << error_of(queued);
}

/// A site with links that lead out of it, to files that must stay as they are.
class SiteLinks : public McpSiteTest {
 protected:
  // The site comes from the base class and outside from a member initialiser, so both exist before
  // these links are made. They cover a queued post, a published post and a whole folder.
  SiteLinks() {
    fs::create_symlink(outside / "diary.md", en("queue/diary.md"));
    fs::create_symlink(outside / "diary.md", en("blog/diary.md"));
    fs::create_symlink(outside, en("x/queue/away"));
  }

  // Comparing the list of names as well as the text catches a new file written beside the diary. A
  // test that puts a file of its own in outside must remove it before calling this.
  void expect_outside_untouched() const {
    EXPECT_EQ(read(outside / "diary.md"), kDiary);
    EXPECT_EQ(files_in(outside), std::vector<std::string>{"diary.md"});
  }

  static constexpr auto kDiary = "---\ntitle: Dear diary\n---\n\nPrivate.\n";
  const Path outside = make_folder("outside", {{"diary.md", kDiary}});
};

TEST_F(SiteLinks, NoToolReadsOrWritesAPostThatLinksOutOfTheSite) {
  // A link that leads out is passed over without an error, so one such file doesn't cost the user
  // the whole list. The check for neap.md shows that the list isn't merely empty.
  const auto listed = must(site.call("list_posts", R"({"lang":"en"})")).dump();
  EXPECT_THAT(listed, Not(HasSubstr("diary")));
  EXPECT_THAT(listed, HasSubstr("neap.md"));

  // The error names the link inside the site, not the file it leads to.
  const std::string refused = en("queue/diary.md") + " leads out of the site, through a link";
  // The arguments suit update_post best; schedule_post, for one, gets no stage. The link has to be
  // noticed before any complaint about those.
  for (const auto* tool : {"get_post", "update_post", "delete_post", "publish_post", "schedule_post"}) {
    EXPECT_EQ(error_of(site.call(tool, R"({"filename":"diary.md","body":"Mine now"})")), refused) << tool;
  }
  // Without where, the calls above found the post in the queue; here the published one of the same
  // name is asked for, and the path in the error changes with it.
  EXPECT_EQ(error_of(site.call("get_post", R"({"filename":"diary.md","where":"published"})")),
            en("blog/diary.md") + " leads out of the site, through a link");
  EXPECT_EQ(error_of(site.call("set_social", R"({"filename":"diary.md","linkedin":"a","twitter":"b"})")),
            refused);
  expect_outside_untouched();
}

TEST_F(SiteLinks, ATeaserFileThatLinksOutIsNeitherReadNorWritten) {
  write(outside / "teasers.json", R"({"linkedin": "Private", "twitter": "Private"})");
  fs::remove(en("queue/neap.social.json"));
  fs::create_symlink(outside / "teasers.json", en("queue/neap.social.json"));
  // The post itself lies in the site, so reading it succeeds and its teasers are null, as if there
  // were none.
  EXPECT_EQ(must(site.call("get_post", R"({"filename":"neap.md"})"))["social"], Json());
  EXPECT_THAT(must(site.call("list_posts", R"({"where":"queue"})")).dump(), Not(HasSubstr("Private")));
  // With teasers.json gone, outside holds the diary alone again, as the closing check demands. The
  // new link leads to the diary, so a write through it would show up there.
  fs::remove(outside / "teasers.json");
  fs::remove(en("queue/neap.social.json"));
  fs::create_symlink(outside / "diary.md", en("queue/neap.social.json"));
  EXPECT_EQ(error_of(site.call("set_social", R"({"filename":"neap.md","linkedin":"a","twitter":"b"})")),
            en("queue/neap.social.json") + " leads out of the site, through a link");
  // Changing one teaser reads the other from the file first: not from there, so not even its mistakes show.
  EXPECT_EQ(error_of(site.call("set_social", R"({"filename":"neap.md","linkedin":"a"})")),
            en("queue/neap.social.json") + " leads out of the site, through a link");
  expect_outside_untouched();
}

// The queue and the blog are the same folder here, posts, so draft: true is what makes tide.md a
// queued post.
TEST_F(SiteLinks, ADraftsTeaserFileLeftBesideItCountsOnlyWhereItLiesInTheSite) {
  // Where drafts are flagged, their teasers are kept apart, and an older file beside the post is read when
  // there is none apart.
  site.folder = make_folder(
      "flagged", {{"inkharbour.yaml",
                   "preset: hugo\ndrafts: flag\ncontent_paths: {langs: {en: {queue: posts, blog: posts}}}\n"},
                  {"posts/tide.md", "---\ntitle: Tide\ndraft: true\n---\n\nBody\n"}});
  write(outside / "teasers.json", R"({"linkedin": "Private", "twitter": "Private"})");
  fs::create_symlink(outside / "teasers.json", site.folder / "posts/tide.social.json");
  EXPECT_EQ(must(site.call("get_post", R"({"filename":"tide.md"})"))["social"], Json());
  EXPECT_THAT(must(site.call("list_posts", R"({"where":"queue"})")).dump(), HasSubstr(R"("has_social":false)"));
  // Only one teaser is given, so the other has to be looked up. Had the linked file been read, its
  // twitter text would come back in this answer.
  EXPECT_THAT(must(site.call("set_social", R"({"filename":"tide.md","linkedin":"Mine"})")).dump(),
              Not(HasSubstr("Private")));
  // Here set_social succeeds, as the new teaser is kept apart from the post. The file outside is
  // compared directly because expect_outside_untouched allows nothing but the diary.
  EXPECT_EQ(read(outside / "teasers.json"), R"({"linkedin": "Private", "twitter": "Private"})");
}

TEST_F(SiteLinks, ANetworkPostsMediaThatLinksOutIsNeverOfferedForUpload) {
  fs::remove(en("x/queue/wave.png"));
  fs::create_symlink(outside / "diary.md", en("x/queue/wave.png"));
  // The call still succeeds: a medium that can't be used is listed under missing with its reason,
  // and media stays empty.
  const auto answer = must(site.call("post_now", R"({"filename":"hello.md","kind":"x"})"));
  EXPECT_EQ(answer["media"], Json::array());
  EXPECT_EQ(answer["missing"], Json::array({en("x/queue/wave.png") + " leads out of the site, through a link"}));
}

TEST_F(SiteLinks, NewPostsGoOnlyIntoFoldersThatLieInTheSiteOrThatItsSettingsName) {
  // The queue folder of X posts is no folder of the settings, and leads elsewhere.
  fs::remove_all(en("x/queue"));
  // remove_all deletes the link named away and not the folder behind it, so the diary is still
  // there when the whole queue folder becomes a link.
  fs::create_symlink(outside, en("x/queue"));
  // hi.md, named after the topic, doesn't exist yet, so the check has to follow the folder it
  // would be made in.
  EXPECT_EQ(error_of(site.call("queue_x", R"({"body":"Hello","topic":"Hi"})")),
            en("x/queue/hi.md") + " leads out of the site, through a link");
  expect_outside_untouched();

  // The settings name the blog's queue folder, so it may be a link the user made.
  const Path drafts = make_folder("drafts");
  fs::remove_all(en("queue"));
  fs::create_symlink(drafts, en("queue"));
  const auto queued = must(site.call("queue_post", R"({"title":"Linked","summary":"S","body":"B"})"));
  // The answer gives the path through the link, as the settings spell it, while the file itself
  // lies in drafts.
  EXPECT_EQ(queued["queued"], en("queue/linked.md"));
  EXPECT_EQ(files_in(drafts), std::vector<std::string>{"linked.md"});
  EXPECT_THAT(must(site.call("list_posts", R"({"where":"queue"})")).dump(), HasSubstr("linked.md"));
}

TEST_F(McpSiteTest, OneSiteHasOneNameHoweverItIsReached) {
  const Path link = sandbox() / "blog-link";
  fs::create_symlink(site.folder, link);
  // The same folder four times: plain, by way of its parent, through a link, and through the link
  // with a slash at the end.
  const std::string names[] = {site.folder, site.folder / "../assistant_site", link, link.native() + "/"};
  for (const auto& name : names) {
    EXPECT_EQ(must(call_tool("project", {{"project", name}}))["project"], site.folder.native()) << name;
    must(call_tool("schedule_post",
                   {{"project", name}, {"lang", "en"}, {"filename", "neap.md"}, {"stage", "review"}}));
  }
  const auto ids = stored_ids();
  // Without this, the loop below would pass on an empty list.
  ASSERT_THAT(ids, Not(IsEmpty()));
  // The ids carry the site's real path, so a post scheduled through blog-link belongs to the same
  // site as one scheduled directly. An id built from the path as given would split one site into
  // several.
  for (const auto& id : ids)
    EXPECT_THAT(id, testing::StartsWith("inkharbour:" + site.folder.native() + "::")) << id;
}

}  // namespace
}  // namespace test
