/*
 * Checks what the project tool tells about a site: its settings, the count of posts by language
 * and network, the other known sites and whether a model key is set. Two sources feed the answer,
 * the site folder and the app's own settings file, and the tests change one or the other before
 * they call. They also cover what other tools do when that settings file can't be read or when the
 * site's configuration rules out a blog.
 */
#include "src/site/app_config.h"
#include "tests/mcp/site_test.h"

namespace test {
namespace {

using base::Json;
using ProjectTool = McpSiteTest;

TEST_F(ProjectTool, DescribesTheSite) {
  // The whole object is compared, so a key added to the answer has to be added here too. TikTok is
  // counted for each language although it is not among the site's networks.
  Json expected = json(R"({
    "author": "Mara", "blog": true, "default_tags": ["sea"], "framework": "Inkharbour folders",
    "model": "China", "model_key_set": false, "networks": ["linkedin", "x", "instagram"], "other_sites": [],
    "publish_command": "", "site_name": "Tide Notes", "site_url": "https://tides.example",
    "site_url_from": null, "blog_problem": null,
    "social_teasers": true, "title_heading": true, "writing_brief": "Write plainly.",
    "languages": {
      "en": {"drafts": 2, "published": 1, "linkedin_drafts": 0, "linkedin_published": 0, "x_drafts": 1,
             "x_published": 0, "instagram_drafts": 1, "instagram_published": 1, "tiktok_drafts": 0,
             "tiktok_published": 0},
      "fr": {"drafts": 0, "published": 0, "linkedin_drafts": 0, "linkedin_published": 0, "x_drafts": 0,
             "x_published": 0, "instagram_drafts": 0, "instagram_published": 0, "tiktok_drafts": 0,
             "tiktok_published": 0}}})");
  // The folder is not known until the test runs, so it can't be part of the text above.
  expected["project"] = site.folder;
  EXPECT_EQ(must(site.call("project")), expected);
}

TEST_F(ProjectTool, DefaultsToTheOpenSiteAndListsTheOtherKnownOnes) {
  const std::string bare = make_folder("bare");
  // The open site is saved with a slash at its end and again without one in the recent list. Of
  // the three recent folders just one is left to report: bare is the open site itself and gone
  // does not exist.
  must(inkharbour::save_app_config({.project_path = bare + "/",
                                    .provider = {"moon"},
                                    .recent_projects = {bare, sandbox() / "gone", site.folder}}));

  // Arguments that are not an object count as none, so the tool falls back on the open site.
  auto open = must(call_tool("project", "not an object"));
  EXPECT_EQ(open["project"], bare);
  EXPECT_EQ(open["framework"], nullptr);
  EXPECT_EQ(open["model"], "zuro");
  EXPECT_EQ(open["other_sites"], Json::array({{{"project", site.folder}, {"site_name", "Tide Notes"}}}));

  // Naming a site turns the list round: the open one is now among the others. It has no settings,
  // so its folder name serves as the site name.
  EXPECT_EQ(must(site.call("project"))["other_sites"][0]["site_name"], "bare");
  EXPECT_EQ(error_of(call_tool("project", {{"project", "blog"}})), "blog is not a folder (an absolute path)");
}

// Their defaults would name no site, no account and another region.
TEST_F(ProjectTool, EveryToolThatNeedsTheUsersSettingsNamesThemWhenTheyCannotBeRead) {
  // Inserting after the opening brace gives { ,"project_path":""}, which is no longer JSON.
  write(inkharbour::app_config_path(), json(R"({"project_path": ""})").dump().insert(1, " ,"));
  // With a key set, the calls that generate text can't stop at a missing key instead of at the
  // unreadable settings.
  set_env("ZURO_API_KEY", "key");
  const std::string unreadable = inkharbour::app_config_path().string() + " can't be read: ";
  // Naming the project does not help: these tools need more from the settings than the open
  // folder, such as the model or an account.
  const std::pair<const char*, Json> calls[] = {
      {"project", nullptr},
      {"project", {{"project", site.folder}}},
      {"list_posts", nullptr},
      {"crosspost_post", {{"project", site.folder}, {"lang", "en"}, {"filename", "spring.md"}, {"target", "wordpress"}}},
      {"queue_x", {{"project", site.folder}, {"lang", "en"}, {"generate", true}, {"topic", "Tides"}}},
      {"queue_post",
       {{"project", site.folder}, {"lang", "en"}, {"title", "T"}, {"summary", "S"}, {"generate", true}}},
  };
  // Taken after the settings were broken, so equality at the end shows that the refused calls
  // wrote nothing.
  const auto before = snapshot();
  for (const auto& [tool, arguments] : calls) {
    EXPECT_THAT(error_of(call_tool(tool, arguments)), testing::StartsWith(unreadable)) << tool << arguments;
  }
  EXPECT_EQ(snapshot(), before);
  // A tool that needs only the site goes on.
  EXPECT_EQ(must(site.call("get_post", R"({"filename":"neap.md"})"))["problem"], nullptr);
}

// The blog folder exists and holds a post, but the configuration turns the blog off. The tool must
// believe the configuration, since a post written there would not be built.
TEST(ProjectOfAGeneratorSite, SaysWhereItCannotTellThePostsFolderAndWritesNoPost) {
  const McpSite site{make_folder("news", {{"docusaurus.config.js",
                                           "module.exports = { url: 'https://news.example', "
                                           "presets: [['classic', { blog: false }]] };\n"},
                                          {"blog/old.md", "---\ntitle: Old\n---\n\nText.\n"}})};
  const auto project = must(site.call("project"));
  EXPECT_EQ(project["framework"], "Docusaurus");
  EXPECT_EQ(project["site_url"], "https://news.example");
  // Names the file the address was read from; it is null for a site like the one in
  // DescribesTheSite.
  EXPECT_EQ(project["site_url_from"], "docusaurus.config.js");
  const std::string problem =
      "docusaurus.config.js turns the site's blog off (blog: false), so it would build no post";
  EXPECT_EQ(project["blog_problem"], problem);
  // The same sentence that project reports as blog_problem is the error of queue_post, and the
  // folder still holds its one old post.
  EXPECT_EQ(error_of(site.call("queue_post", R"({"title":"New","summary":"S","body":"B"})")), problem);
  EXPECT_EQ(files_in(site.folder / "blog"), std::vector<std::string>{"old.md"});
}

TEST_F(ProjectTool, FindsTheModelKeyInADotenvFile) {
  // The file is put in the process's working directory, and no variable of that name is set in the
  // environment.
  write(std::filesystem::current_path() / ".env", "ZURO_API_KEY=secret\n");
  EXPECT_EQ(must(site.call("project"))["model_key_set"], true);
}

}  // namespace
}  // namespace test
