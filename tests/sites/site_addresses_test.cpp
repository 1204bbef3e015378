// The address Inkharbour gives a post is the page the generator builds: each site is opened through
// `inkharbour mcp`, posts are queued and published, and the real build must hold each page at the
// address that the tools answered.

#include <gmock/gmock.h>

#include "base/text.h"
#include "tests/support/generator_build.h"
#include "tests/support/mcp_client.h"
#include "tests/support/results.h"
#include "tests/support/sandbox.h"

namespace test {
namespace {

using base::Json;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;

/// The output file of the page at `address`, which must begin with the site's address.
std::string page_file(const std::string& address, std::string_view site_url) {
  const auto path = base::strip_prefix(address, site_url);
  EXPECT_TRUE(path) << address << " is not on " << site_url;
  // A failed EXPECT doesn't stop the function, so value_or keeps a foreign address from
  // dereferencing an empty optional.
  std::string file(base::trim_start(path.value_or(""), "/"));
  // An address that ends in a slash, or has no .html ending, is served from the index.html of a
  // folder.
  if (file.empty() || file.ends_with('/')) return file + "index.html";
  if (file.ends_with(".html")) return file;
  return file + "/index.html";
}

// Asks for the post anew instead of reusing the answer of publish_post, so both tools are held to
// the same address.
std::string address_of(const McpSite& site, const std::string& filename) {
  return must(site.call("get_post", Json{{"filename", filename}, {"where", "published"}}))["url"];
}

std::vector<std::string> listed(const Json& posts, const char* place) {
  std::vector<std::string> names;
  for (const auto& post : posts["posts"]["en"][place]) names.push_back(post["filename"]);
  // Sorted so that expectations don't depend on the order in which the tool lists posts. Only the
  // "en" posts are read.
  std::ranges::sort(names);
  return names;
}

std::string publish(const McpSite& site, const std::string& filename) {
  return must(site.call("publish_post", Json{{"filename", filename}}))["url"];
}

TEST(SiteAddresses, HugoPostSectionWithAndWithoutItsPermalinks) {
  struct Case {
    const char* permalinks;
    const char* queued;     ///< The address of a post queued now.
    const char* tide_file;  ///< Of a draft whose file name is not its title.
  };
  // With the permalink the last part comes from the title, even for the draft whose file is named
  // 2023-08-26-tide-file.md. Without it, Hugo uses the file name, date included, below the section
  // "post".
  const Case cases[] = {
      {"[permalinks]\n  post = \"/p/:slug/\"\n", "/p/the-neap-tide/", "/p/tide-tables-explained/"},
      {"", "/post/the-neap-tide/", "/post/2023-08-26-tide-file/"},
  };
  const auto fixture = copy_fixture("sites/hugo_permalinks");
  int copies = 0;
  for (const auto& expected : cases) {
    SCOPED_TRACE(expected.permalinks);
    // Each case gets its own copy, since publishing changes the site and the next case needs the
    // drafts unpublished.
    const auto folder = sandbox() / ("hugo_permalinks-" + std::to_string(++copies));
    std::filesystem::copy(fixture, folder, std::filesystem::copy_options::recursive);
    auto settings = read(folder / "hugo.toml");
    // Everything from "[permalinks]" to the end is cut before the case's text is added, so that
    // table has to stay last in the fixture's hugo.toml.
    write(folder / "hugo.toml", settings.substr(0, settings.find("[permalinks]")) + expected.permalinks);
    // Opened only after the settings are rewritten, so that the server can't have read the old
    // permalinks.
    const McpSite site{folder};

    const auto project = must(site.call("project"));
    EXPECT_EQ(project["site_url"], "https://harbour.example");
    EXPECT_EQ(project["site_url_from"], "hugo.toml");
    must(site.call("queue_post", R"({"title":"The neap tide","summary":"S","body":"The sea holds its breath."})"));
    EXPECT_EQ(publish(site, "the-neap-tide.md"), std::string("https://harbour.example") + expected.queued);
    EXPECT_EQ(publish(site, "2023-08-26-tide-file.md"), std::string("https://harbour.example") + expected.tide_file);

    const auto build = build_site(Generator::hugo, folder);
    for (const auto* name : {"first-light.md", "the-neap-tide.md", "2023-08-26-tide-file.md"}) {
      const auto address = address_of(site, name);
      SCOPED_TRACE(address);
      EXPECT_THAT(build.files(), Contains(page_file(address, "https://harbour.example")));
    }
    EXPECT_THAT(build.read(page_file(address_of(site, "the-neap-tide.md"), "https://harbour.example")),
                HasSubstr("The sea holds its breath."));
  }
}

TEST(SiteAddresses, HugoNestedSectionsAndBundlesAreListedPublishedInPlaceAndFoundAtTheirAddress) {
  const auto folder = copy_fixture("sites/hugo_sections");
  const McpSite site{folder};
  const auto posts = must(site.call("list_posts"));
  // Names are relative to the posts folder, and a bundle goes by its index file:
  // "go/generics/index.md".
  EXPECT_EQ(listed(posts, "published"),
            (std::vector<std::string>{"go/channels.md", "go/generics/index.md", "top.md"}));
  EXPECT_EQ(listed(posts, "queue"), std::vector<std::string>{"tools/lint/rules.md"});
  // Built before publishing to show that the draft is absent; the same text has to appear in the
  // later build.
  EXPECT_THAT(build_site(Generator::hugo, folder).files_holding("Knots that hold."), testing::IsEmpty());

  EXPECT_EQ(publish(site, "tools/lint/rules.md"), "https://harbour.example/posts/tools/lint/rules/");
  // Publishing keeps the draft in its nested folder rather than moving it to the top of the
  // section.
  EXPECT_TRUE(std::filesystem::exists(folder / "content/posts/tools/lint/rules.md"));
  const auto build = build_site(Generator::hugo, folder);
  const auto all = listed(must(site.call("list_posts")), "published");
  // The three posts published at first and the one just added.
  EXPECT_EQ(all.size(), 4u);
  std::vector<std::string> pages;
  for (const auto& name : all) {
    const auto page = page_file(address_of(site, name), "https://harbour.example");
    EXPECT_THAT(build.files(), Contains(page)) << name;
    pages.push_back(page);
  }
  // Every page the build made of a post is one that Inkharbour lists, and the bundle's own page is none.
  std::vector<std::string> built;
  // Collects every page below posts/ except the two section lists, which belong to no post.
  // Comparing whole lists catches a page that Inkharbour misses as well as one it invents.
  for (const auto& file : build.files()) {
    if (file.starts_with("posts/") && file.ends_with("/index.html") && file != "posts/index.html" &&
        file != "posts/go/index.html")
      built.push_back(file);
  }
  // Only pages is sorted here, so the comparison relies on build.files() coming in sorted order.
  std::ranges::sort(pages);
  EXPECT_EQ(built, pages);
  EXPECT_THAT(build.read(page_file(address_of(site, "tools/lint/rules.md"), "https://harbour.example")),
              HasSubstr("Knots that hold."));
}

TEST(SiteAddresses, JekyllPrettyPermalinksBelowTheBaseurl) {
  const auto folder = copy_fixture("sites/jekyll_pretty");
  const McpSite site{folder};
  const auto project = must(site.call("project"));
  // The site's address includes Jekyll's baseurl, "/log", and every post address has to carry it.
  EXPECT_EQ(project["site_url"], "https://harbour.example/log");
  EXPECT_EQ(project["site_url_from"], "_config.yml");
  EXPECT_EQ(address_of(site, "2026-01-05-first-light.md"), "https://harbour.example/log/2026/01/05/first-light/");

  must(site.call("queue_post", R"({"title":"The neap tide","summary":"S","body":"The sea holds its breath."})"));
  const auto address = publish(site, "the-neap-tide.md");
  // The date in the address is the day of publishing, which changes from run to run, so only its
  // shape is checked.
  EXPECT_THAT(address, testing::MatchesRegex(R"(https://harbour\.example/log/20[0-9][0-9]/[01][0-9]/[0-3][0-9]/the-neap-tide/)"));

  const auto build = build_site(Generator::jekyll, folder);
  EXPECT_THAT(build.files(), Contains(page_file(address, "https://harbour.example/log")));
  EXPECT_THAT(build.read(page_file(address, "https://harbour.example/log")), HasSubstr("The sea holds its breath."));
  EXPECT_THAT(build.files(), Contains("2026/01/05/first-light/index.html"));
  // A pretty permalink gives a folder with an index.html; a first-light.html beside it would mean
  // that the permalink setting was ignored.
  EXPECT_THAT(build.files(), Not(Contains("2026/01/05/first-light.html")));
}

}  // namespace
}  // namespace test
