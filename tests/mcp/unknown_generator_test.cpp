// A site of a generator that Inkharbour does not know: said so before anything is written, and nothing
// is written into it until its generator and folders are chosen.

#include "tests/mcp/site_test.h"

namespace test {
namespace {

using testing::HasSubstr;
using testing::StartsWith;

// The same sentence has to come from three tools: project succeeds and carries it in its problem
// field, while the two queue tools fail with it as their error.
TEST(UnknownGenerator, AHexoSiteIsSaidToBeOneAndNothingIsWrittenIntoIt) {
  const Path folder =
      make_folder("site", {{"_config.yml", "title: Hexo\nsource_dir: source\n"},
                           {"package.json", R"({"dependencies": {"hexo": "^7.0.0"}})"},
                           {"scaffolds/post.md", "---\ntitle: {{ title }}\n---\n"},
                           {"source/_posts/hello-world.md", "---\ntitle: Hello World\n---\nHi.\n"}});
  const McpSite site{folder};
  // These are names without contents, enough to show that no settings, post or folder with files
  // in it was added.
  const auto before = files_in(folder);
  const std::string problem =
      folder.string() +
      " is a Hexo site, and Inkharbour doesn't know where Hexo reads its posts: it writes "
      "nothing into it until the site's generator and folders are chosen in its settings";

  const auto answer = must(site.call("project"));
  EXPECT_EQ(answer["problem"], problem);
  EXPECT_EQ(answer["framework"], nullptr);
  EXPECT_EQ(error_of(site.call("queue_post", R"({"title":"T","summary":"S","body":"B"})")), problem);
  EXPECT_EQ(error_of(site.call("queue_linkedin", R"({"topic":"T","text":"Hello"})")), problem);
  EXPECT_EQ(files_in(folder), before);

  // Chosen in the settings, the folders are the user's.
  write(
      folder / "inkharbour.yaml",
      "preset: generic\ndrafts: folder\ncontent_paths:\n  langs:\n    en: {queue: source/_drafts, blog: source/_posts}\n");
  // The same McpSite is used on, so the settings just written must take effect at the next call.
  EXPECT_FALSE(must(site.call("project")).contains("problem"));
  // The folder is what matters here: queue is set to source/_drafts, so the post must land below
  // it, whatever file name its title gives.
  EXPECT_THAT(
      must(site.call("queue_post", R"({"title":"T","summary":"S","body":"B"})"))["queued"].get<std::string>(),
      StartsWith(folder.string() + "/source/_drafts/"));
}

// This site already has a content folder, which must not be taken as leave to add content/en to
// it.
TEST(UnknownGenerator, AGatsbyBlogGetsNoQueueFolderOfItsOwn) {
  const Path folder =
      make_folder("site", {{"gatsby-config.js", "module.exports = {}\n"},
                           {"content/blog/hello-world/index.md", "---\ntitle: Hello\n---\nHi.\n"}});
  const McpSite site{folder};
  EXPECT_THAT(must(site.call("project"))["problem"].get<std::string>(), HasSubstr("is a Gatsby site"));
  EXPECT_THAT(error_of(site.call("queue_post", R"({"title":"T","summary":"S","body":"B"})")),
              HasSubstr("is a Gatsby site"));
  // Neither the refused post nor the question to project before it may have created the language
  // folder or a settings file.
  EXPECT_FALSE(std::filesystem::exists(folder / "content/en"));
  EXPECT_FALSE(std::filesystem::exists(folder / "inkharbour.yaml"));
}

}  // namespace
}  // namespace test
