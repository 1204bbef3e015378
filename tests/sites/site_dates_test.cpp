// A post's date is the one its generator gives it, read where the site's settings say, and the real
// build shows each page under the date and at the address that the tools answered.

#include <gmock/gmock.h>

#include <filesystem>

#include "base/text.h"
#include "tests/support/generator_build.h"
#include "tests/support/mcp_client.h"
#include "tests/support/results.h"
#include "tests/support/sandbox.h"

namespace test {
namespace {

using base::Json;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

std::string page_file(const std::string& address) {
  // The prefix includes the slash, so ".../posts/the-neap-tide/" leaves "posts/the-neap-tide/" and
  // index.html can be added directly. An address without a final slash would give a wrong file
  // name.
  const auto path = base::strip_prefix(address, "https://harbour.example/");
  EXPECT_TRUE(path) << address;
  return std::string(path.value_or("")) + "index.html";
}

/// The messages of a published post's checks.
std::vector<std::string> checks_of(const McpSite& site, const std::string& filename) {
  // Reads the post again on each call, so the messages reflect the file as it is at that moment.
  std::vector<std::string> messages;
  const auto post = must(site.call("get_post", Json{{"filename", filename}, {"where", "published"}}));
  for (const auto& check : post["checks"]) messages.push_back(check["message"]);
  return messages;
}

TEST(SiteDates, HugoDatesByFileNameWhereItsFrontmatterSettingsSaySoAndANewPostIsNamedSo) {
  const auto folder = copy_fixture("sites/hugo_dated_names");
  const McpSite site{folder};
  std::vector<std::pair<std::string, std::string>> listed;
  const auto posts = must(site.call("list_posts"));
  for (const auto& post : posts["posts"]["en"]["published"]) listed.emplace_back(post["filename"], post["date"]);
  // Newest first. Posts with a date in their file or bundle name have just that day as their date,
  // while the other two carry a full time. The order has to hold across both forms.
  EXPECT_THAT(listed, ElementsAre(std::pair{"regatta.md", "2099-08-01T00:00:00Z"},
                                  std::pair{"2024-07-01-lighthouse/index.md", "2024-07-01"},
                                  std::pair{"2024-06-01-old-buoy.md", "2024-06-01"},
                                  std::pair{"2024-05-01-harbour-wall.md", "2024-05-01"},
                                  std::pair{"ferry-times.md", "2024-03-01T00:00:00Z"}));

  must(site.call("queue_post", R"({"title":"The neap tide","summary":"S","body":"The sea holds its breath."})"));
  const std::string address = must(site.call("publish_post", R"({"filename":"the-neap-tide.md"})"))["url"];
  // The date goes into the file's name but not into its address.
  EXPECT_EQ(address, "https://harbour.example/posts/the-neap-tide/");
  std::vector<std::string> named;
  // The name begins with the day of publishing, which the test can't know beforehand, so the
  // folder is searched by the name's ending.
  for (const auto& entry : std::filesystem::directory_iterator(folder / "content/posts")) {
    if (entry.path().filename().string().ends_with("the-neap-tide.md")) named.push_back(entry.path().filename());
  }
  // Must stop the test on failure, because named[0] is read next. Exactly one match also shows
  // that no undated copy was left beside the dated file.
  ASSERT_EQ(named.size(), 1u);
  EXPECT_THAT(named[0], testing::MatchesRegex(R"(20[0-9][0-9]-[01][0-9]-[0-3][0-9]-the-neap-tide\.md)"));

  const auto build = build_site(Generator::hugo, folder);
  // Each element is spelled as std::string because the braced list needs a single type and
  // named[0] is already one.
  for (const auto& name : {std::string("2024-07-01-lighthouse/index.md"), std::string("2024-06-01-old-buoy.md"),
                           std::string("2024-05-01-harbour-wall.md"), named[0]}) {
    SCOPED_TRACE(name);
    const std::string at = must(site.call("get_post", Json{{"filename", name}, {"where", "published"}}))["url"];
    ASSERT_THAT(build.files(), Contains(page_file(at)));
    // The first ten characters are the day: "2024-07-01-lighthouse/index.md" gives "2024-07-01".
    // This works only for the dated names in this loop, so regatta.md and ferry-times.md are
    // checked separately below.
    const std::string date = name.substr(0, 10);
    EXPECT_THAT(build.read(page_file(at)), HasSubstr("<time>" + date + "</time>"));
    // These posts are in the build, so a warning that Hugo leaves them out would be false.
    EXPECT_THAT(checks_of(site, name), Not(Contains(HasSubstr("Hugo leaves it out"))));
  }
  // Listed as published, as Hugo lists them, but their checks say that the build leaves them out.
  EXPECT_THAT(build.files_holding("Boats gather in the bay."), testing::IsEmpty());
  // The date of this post is long past; it is the expiry date that keeps it out, so its message
  // differs from that for regatta.md.
  EXPECT_THAT(build.files_holding("Ferries run twice a day"), testing::IsEmpty());
  EXPECT_THAT(checks_of(site, "regatta.md"),
              Contains("Hugo leaves it out of the build: its date 2099-08-01T00:00:00Z is still to come (buildFuture "
                       "is off)."));
  EXPECT_THAT(checks_of(site, "ferry-times.md"),
              Contains("Hugo leaves it out of the build: its expiryDate 2025-01-01T00:00:00Z has passed."));
}

}  // namespace
}  // namespace test
