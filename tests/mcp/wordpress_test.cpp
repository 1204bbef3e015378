// crosspost_post against a real WordPress rather than our own reading of it.

#include "src/crosspost/record.h"
#include "src/site/app_config.h"
#include "tests/mcp/site_test.h"
#include "tests/support/live_wordpress.h"

namespace test {
namespace {

using base::Json;
using testing::AllOf;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

// The address the fixture site gives spring.md: its language, the blog, and the file name without
// its ending.
constexpr auto kCanonical = "https://tides.example/en/blog/spring";
constexpr auto kArguments = R"({"filename":"spring.md","target":"wordpress"})";

// Each test gets its own WordPress and its own copy of the site, so counting posts by title is
// reliable. The accounts must be set before the tool is called.
class CrosspostToWordPress : public McpSiteTest {
 protected:
  // Saves a whole settings value in which everything but the crosspost accounts has its default. A
  // test may call it again to change the password between two tool calls.
  void set_accounts(bool as_draft, std::string password) const {
    must(inkharbour::save_app_config({.crosspost = {.wordpress_url = wordpress.url("/"),
                                                    .wordpress_user = LiveWordPress::kUser,
                                                    .wordpress_password = std::move(password),
                                                    .as_draft = as_draft}}));
  }
  void write_post(std::string_view body) const {
    write(en("blog/spring.md"),
          "---\ntitle: Spring tides\ndescription: The big ones.\ndate: 2026-02-01\n---\n\n" + std::string(body));
  }
  // Loads the record from the site's folder at each call, so it shows what the tool really saved.
  // It is empty when the post has no copy on WordPress.
  std::optional<inkharbour::Copy> recorded() const {
    const auto copies = post_copies(inkharbour::load_crossposts(site.folder), "en", "spring.md");
    const auto found = copies.find(inkharbour::CrosspostTarget::wordpress);
    if (found == copies.end()) return std::nullopt;
    return found->second;
  }
  /// The post as its author sees it on WordPress.
  Json copy_on_wordpress(const std::string& id) const {
    // The raw fields compared below are given only in the edit context; otherwise WordPress
    // answers with rendered text.
    return wordpress.get("/wp/v2/posts/" + id + "?context=edit");
  }
  /// Every post of that title, drafts included.
  size_t copies_on_wordpress() const {
    // Without status=any WordPress lists published posts alone, and a stray draft would go
    // uncounted.
    return wordpress.get("/wp/v2/posts?context=edit&status=any&search=Spring+tides").size();
  }

  LiveWordPress wordpress;
};

TEST_F(CrosspostToWordPress, MakesOneCopyAndUpdatesIt) {
  set_accounts(false, wordpress.application_password());
  write_post("The sea runs past [the neap](/en/blog/neap) and ![the moon](moon.png).\n");

  const auto answer = must(site.call("crosspost_post", kArguments));
  const auto copy = recorded().value();
  const auto on_wordpress = copy_on_wordpress(copy.id);
  // The answer is compared whole, so an extra field fails too. The link is taken from WordPress
  // itself rather than put together here.
  EXPECT_EQ(answer, Json({{"target", "WordPress"},
                          {"url", on_wordpress["link"]},
                          {"as_draft", false},
                          {"canonical_url", kCanonical}}));
  EXPECT_EQ(copy.url, on_wordpress["link"]);
  // WordPress names the page after the title, spring-tides, not after the file, spring.
  EXPECT_THAT(copy.url, AllOf(StartsWith(wordpress.url("/")), EndsWith("/spring-tides/")));
  EXPECT_EQ(on_wordpress["title"]["raw"], "Spring tides");
  EXPECT_EQ(on_wordpress["excerpt"]["raw"], "The big ones.");
  EXPECT_EQ(on_wordpress["status"], "publish");
  // Links that work on the site must work elsewhere: /en/blog/neap gains the host, and moon.png is
  // resolved below the post's own address, giving /en/blog/spring/moon.png.
  EXPECT_EQ(on_wordpress["content"]["raw"],
            "<p>The sea runs past <a href=\"https://tides.example/en/blog/neap\">the neap</a> and "
            "<img src=\"https://tides.example/en/blog/spring/moon.png\" alt=\"the moon\" />.</p>\n\n"
            "<p><em>First published at <a href=\"https://tides.example/en/blog/spring\">"
            "https://tides.example/en/blog/spring</a>.</em></p>");

  write_post("The sea runs higher.\n");
  EXPECT_EQ(must(site.call("crosspost_post", kArguments))["url"], copy.url);
  // The same record means the same id, so the second call changed the first copy instead of making
  // another.
  EXPECT_EQ(recorded(), copy);
  EXPECT_THAT(copy_on_wordpress(copy.id)["content"]["raw"].get<std::string>(),
              StartsWith("<p>The sea runs higher.</p>"));
  EXPECT_EQ(copies_on_wordpress(), 1);
}

TEST_F(CrosspostToWordPress, MakesADraftAndTakesNoWrongPassword) {
  // It has the form of an application password, so the refusal comes from WordPress and not from a
  // check of its shape.
  set_accounts(true, "abcd efgh ijkl mnop qrst uvwx");
  const auto refusal = error_of(site.call("crosspost_post", kArguments));
  EXPECT_THAT(refusal, StartsWith("401 Unauthorized: "));
  EXPECT_THAT(refusal, HasSubstr(R"("message":"Sorry, you are not allowed to create posts as this user.")"));
  // A failed call must leave no record, or the next one would try to update a copy that doesn't
  // exist.
  EXPECT_EQ(recorded(), std::nullopt);
  EXPECT_EQ(copies_on_wordpress(), 0);

  set_accounts(true, wordpress.application_password());
  EXPECT_EQ(must(site.call("crosspost_post", kArguments))["as_draft"], true);
  const auto on_wordpress = copy_on_wordpress(recorded().value().id);
  EXPECT_EQ(on_wordpress["status"], "draft");
  EXPECT_EQ(recorded()->url, on_wordpress["link"]);
}

}  // namespace
}  // namespace test
