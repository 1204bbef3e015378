// What a generator's real build holds after Inkharbour queued, published and kept drafts in its site:
// the published post, and nothing else that Inkharbour writes.

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>

#include "base/json.h"
#include "tests/support/generator_build.h"
#include "tests/support/mcp_client.h"
#include "tests/support/results.h"
#include "tests/support/sandbox.h"

namespace test {
namespace {

using base::Json;
using testing::IsEmpty;
using testing::Not;

constexpr const char* kPublishedText = "Gulls over the breakwater.";
constexpr const char* kDraftText = "Nobody may read this yet.";
const Json kPublishedTeasers = {{"linkedin", "LinkedIn words for the gulls"},
                                {"twitter", "X words for the gulls"}};
const Json kDraftTeasers = {{"linkedin", "LinkedIn words for the draft"},
                            {"twitter", "X words for the draft"}};

/// Queues two posts with teasers through the MCP server, publishes the first, and keeps the second a draft.
void write_posts(const McpSite& site) {
  const auto queued = must(site.call("queue_post", {{"title", "Gulls"},
                                                    {"summary", "The harbour's birds."},
                                                    {"body", kPublishedText},
                                                    {"social", kPublishedTeasers}}));
  const std::string path = queued["queued"];
  // A bundle is named by its folder and index file.
  const platform::Path file(path);
  const std::string name = file.filename();
  const std::string filename =
      name.starts_with("index.") ? file.parent_path().filename().string() + "/" + name : name;
  must(site.call("publish_post", {{"filename", filename}, {"force", true}}));
  must(site.call(
      "queue_post",
      {{"title", "Fog"}, {"summary", "Not yet."}, {"body", kDraftText}, {"social", kDraftTeasers}}));
}

/// Names of the output's files that are Inkharbour's own.
std::vector<std::string> own_files(const SiteBuild& build) {
  std::vector<std::string> found;
  for (const auto& file : build.files()) {
    if (file.contains("inkharbour") || file.contains(".social") || file.contains("plan.json"))
      found.push_back(file);
  }
  return found;
}

void expect_only_the_post(const SiteBuild& build, bool drafts_built) {
  ASSERT_TRUE(build.run.succeeded()) << build.log();
  EXPECT_THAT(build.files_holding(kPublishedText), Not(IsEmpty())) << testing::PrintToString(build.files());
  if (!drafts_built) {
    EXPECT_THAT(build.files_holding(kDraftText), IsEmpty());
  }
  for (const Json* teasers : {&kPublishedTeasers, &kDraftTeasers}) {
    for (const char* network : {"linkedin", "twitter"}) {
      EXPECT_THAT(build.files_holding((*teasers)[network].get<std::string>()), IsEmpty());
    }
  }
  EXPECT_THAT(build.files_holding("system_prompt"), IsEmpty());
  EXPECT_THAT(own_files(build), IsEmpty());
}

TEST(BuiltOutput, HugoBuildsThePublishedPostAndNothingElseOfInkharbours) {
  const McpSite site{copy_fixture("sites/hugo_blog")};
  write_posts(site);
  expect_only_the_post(build_site(Generator::hugo, site.folder), false);
  // Hugo keeps its drafts out of the build by their flag, unless asked to build them.
  expect_only_the_post(build_site(Generator::hugo, site.folder, {.drafts = true}), true);
}

TEST(BuiltOutput, HugoBuildsAPublishedBundleWithoutItsTeasers) {
  // Hugo copies every file of a bundle's folder into the built site.
  const McpSite site{copy_fixture("sites/hugo_bundles")};
  write_posts(site);
  EXPECT_TRUE(std::filesystem::is_regular_file(site.folder / "content/posts/gulls/index.md"));
  const auto build = build_site(Generator::hugo, site.folder, {.drafts = true});
  expect_only_the_post(build, true);
  EXPECT_TRUE(build.has("posts/gulls/index.html"));
}

TEST(BuiltOutput, JekyllBuildsThePublishedPostAndNothingElseOfInkharbours) {
  const McpSite site{copy_fixture("sites/jekyll_blog")};
  EXPECT_THAT(must(site.call("project")).value("site_notice", ""),
              testing::StartsWith("Added inkharbour.yaml to exclude in"));
  write_posts(site);
  expect_only_the_post(build_site(Generator::jekyll, site.folder), false);
  expect_only_the_post(build_site(Generator::jekyll, site.folder, {.drafts = true}), true);
}

}  // namespace
}  // namespace test
